#pragma once
// Fitting text into the fixed layout where the toolkit's font is larger
// than the one the layout was drawn for (GTK's against Windows').

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

// Gives the control a font small enough that the sample text fits the room;
// the font stays as it is where it fits already.
void ShrinkFontToFit(wxWindow* control, const wxString& sample, const wxSize& room);
