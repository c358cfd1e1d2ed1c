// The bare timer window with one label, one button and an empty read-only
// rich text control: the least a window that must show the loader's kinds of
// control holds. Its memory beside the bare window's is the part of the
// loader's that no code of ours can take away (the rich text control brings
// its own libraries, and the first text drawn loads the fonts).
#include <wx/button.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>

#include "timer_window.h"

class TextControlsWindow : public TimerWindow {
    wxString Title() const override { return "Text controls window"; }
    void AddControls(wxFrame& frame) override {
        new wxStaticText(&frame, wxID_ANY, "No Device", wxPoint(8, 8));
        new wxButton(&frame, wxID_ANY, "Connect", wxPoint(8, 40));
        new wxRichTextCtrl(&frame, wxID_ANY, wxEmptyString, wxPoint(8, 80), wxSize(600, 400),
                           wxRE_MULTILINE | wxRE_READONLY);
    }
};

wxIMPLEMENT_APP(TextControlsWindow);
