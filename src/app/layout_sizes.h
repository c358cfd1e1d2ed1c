#pragma once
// Sizes the fixed layouts of the windows were drawn for. The toolkit's own
// default buttons on GTK (about 90 x 34 pixels) would overlap their neighbours.

#include <wx/gdicmn.h>

inline const wxSize LayoutButtonSize(75, 23);
// A button whose label needs more room than the layout's width keeps its height.
inline const wxSize LayoutWideButtonSize(wxDefaultCoord, 23);
