#include "app/indicator_colours.h"

#include <wx/settings.h>

const wxColour& IndicatorGreen() {
    static const wxColour green(0, 255, 0);
    return green;
}

const wxColour& IndicatorRed() {
    static const wxColour red(255, 0, 0);
    return red;
}

wxColour IndicatorNeutral() {
    const wxColour workspace = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    if (!workspace.IsOk() || workspace == *wxWHITE || workspace == window) return wxColour(160, 160, 160);
    return workspace;
}
