#pragma once
// The focused button shows its label in bold, so the keyboard's place is
// plain to see on every theme (GTK's own focus ring is a faint dotted line).

#include <wx/button.h>

void HighlightWhenFocused(wxButton* button);
