#pragma once
// A window the toolkit asks for its font whenever it is drawn (the
// program's own drawing, and the background of every window under a control
// that changed) holds the theme's font as its own: without it each drawing
// asks the theme for it again. (Its colour stays the theme's: held, it would
// pass to the labels inside, in place of the theme's own label colour.)

#include <wx/window.h>

void HoldThemeFont(wxWindow& window);
