#pragma once
// Fitting text into the fixed layout where the toolkit's font is larger
// than the one the layout was drawn for (GTK's against Windows').

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

// The control's font, made small enough that the sample text fits the room;
// the font stays as it is where it fits already.
wxFont FontToFit(wxWindow* control, const wxString& sample, const wxSize& room);

// Gives the control that font.
void ShrinkFontToFit(wxWindow* control, const wxString& sample, const wxSize& room);
