#include "app/font_fitting.h"

#include <wx/dcclient.h>
#include <wx/font.h>

wxFont FontToFit(wxWindow* control, const wxString& sample, const wxSize& room) {
    constexpr int smallestPixels = 7;
    wxFont font = control->GetFont();
    wxClientDC dc(control);
    auto fits = [&]() {
        dc.SetFont(font);
        wxCoord width = 0, height = 0;
        dc.GetMultiLineTextExtent(sample, &width, &height);
        return width <= room.GetWidth() && height <= room.GetHeight();
    };
    for (int pixels = font.GetPixelSize().GetHeight(); !fits() && pixels > smallestPixels;)
        font.SetPixelSize(wxSize(0, --pixels));
    return font;
}

void ShrinkFontToFit(wxWindow* control, const wxString& sample, const wxSize& room) {
    control->SetFont(FontToFit(control, sample, room));
}
