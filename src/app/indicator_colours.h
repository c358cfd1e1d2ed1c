#pragma once
// The colours of the three status indicators.

#include <wx/colour.h>

const wxColour& IndicatorGreen();
const wxColour& IndicatorRed();
// The application workspace colour, or a visible grey where the system gives
// one that an indicator would vanish in (GTK reports white, like the window).
wxColour IndicatorNeutral();
