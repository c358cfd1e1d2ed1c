#pragma once
// A Plot page check box: a channel shown or hidden, its label and tick in the
// channel's colour.

#include <wx/checkbox.h>

class ChannelCheckBox : public wxCheckBox {
public:
    ChannelCheckBox(wxWindow* parent, const wxString& label, const wxColour& colour);
};
