#include "app/indicator_image.h"

#include <memory>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "app/indicator_colours.h"

wxColour IndicatorColour(IndicatorState state) {
    switch (state) {
        case IndicatorState::Set: return IndicatorGreen();
        case IndicatorState::Clear: return IndicatorRed();
        case IndicatorState::Unknown: break;
    }
    return IndicatorNeutral();
}

wxBitmap IndicatorImage(IndicatorState state, const wxSize& size) {
    wxBitmap image(size);
    wxMemoryDC dc(image);
    dc.SetBackground(wxBrush(IndicatorColour(state)));
    dc.Clear();
    const std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc || state == IndicatorState::Unknown) return image;
    const double w = size.x, h = size.y;
    gc->SetPen(wxPen(*wxBLACK, 2));
    wxGraphicsPath mark = gc->CreatePath();
    if (state == IndicatorState::Set) {
        mark.MoveToPoint(w * 0.2, h * 0.5);
        mark.AddLineToPoint(w * 0.42, h * 0.75);
        mark.AddLineToPoint(w * 0.8, h * 0.22);
    } else {
        mark.MoveToPoint(w * 0.22, h * 0.5);
        mark.AddLineToPoint(w * 0.78, h * 0.5);
    }
    gc->StrokePath(mark);
    return image;
}

void ShowIndicatorInsideBorder(wxStaticBitmap& indicator) {
#ifdef __WXMSW__
    indicator.Bind(wxEVT_PAINT, [&indicator](wxPaintEvent&) {
        wxPaintDC dc(&indicator);
        dc.SetBackground(wxBrush(indicator.GetBackgroundColour()));
        dc.Clear();
        const wxBitmap picture = indicator.GetBitmap();
        if (!picture.IsOk()) return;
        const wxSize room = indicator.GetClientSize() - picture.GetSize();
        dc.DrawBitmap(picture, room.x / 2, room.y / 2);
    });
#else
    (void)indicator;  // GTK draws it there itself
#endif
}
