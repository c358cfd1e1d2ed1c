#pragma once
// The Plot page's chart: the chosen channels of the value history as lines
// over the chosen span, the newest sample at the right edge once the
// recording is longer than the span, drawn with the toolkit's graphics
// context. Each line fills the height from its own lowest to its highest
// value over the span, or all share one range, or a fixed one.

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include "app/axis_ticks.h"
#include "app/value_history.h"

enum class ChartScale { PerChannel, Shared, Fixed };

class StripChart : public wxWindow {
public:
    static constexpr int ChannelCount = 16;  // eight registers, then eight floats

    StripChart(wxWindow* parent, const ValueHistory& history);

    void SetSpan(double seconds);
    void ShowChannel(int channel, bool shown);
    void SetScale(ChartScale scale);
    // The range of ChartScale::Fixed; low below high.
    void SetFixedRange(double low, double high);
    // What the plot says while no channel is shown.
    void SetHint(const wxString& hint);
    // A paused chart keeps the view it has; the history goes on recording.
    void SetPaused(bool paused);
    // After every new sample: repaints once the view has moved by a pixel,
    // and not at all while the chart is hidden or paused.
    void SampleAdded();

    // What a paint draws, at the given size.
    wxBitmap Render(const wxSize& size) const;
    // Where in a chart of that size the lines are drawn.
    static wxRect PlotArea(const wxSize& size);
    // The times under the left and the right end of the plot area, as drawn.
    std::pair<wxString, wxString> TimeLabels() const;

    // A value range, low to high.
    struct Range {
        double low, high;
    };
    // The range the value axis shows: the first shown channel's own when
    // each has its own.
    Range AxisRange() const;
    // The channel that range belongs to; -1 when the channels share it.
    int AxisChannel() const;

    static wxColour ChannelColour(int channel);
    static wxString ChannelName(int channel);

    // The values under the mouse, as text; empty when it leaves the chart.
    std::function<void(const wxString&)> onReadout;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void Paint(wxDC& dc, const wxSize& size) const;
    using Ranges = std::array<Range, ChannelCount>;
    // The range each shown channel is drawn in, as the scale has it.
    Ranges DrawnRanges() const;
    // The lowest and highest value of each shown channel over the view, with
    // a little room above and below.
    Ranges ValueRanges() const;
    void Draw(wxGraphicsContext& gc, const wxSize& size, const Ranges& ranges, const Range& axis,
              const std::vector<AxisTick>& ticks) const;
    void DrawLabels(wxDC& dc, const wxSize& size, const Range& axis, const std::vector<AxisTick>& ticks) const;
    wxSize LabelSize(wxDC& dc, const wxString& label) const;
    void DrawChannel(wxGraphicsContext& gc, int channel, const wxRect& area, const Range& range) const;
    // The newest sample shown: the newest, or the one where the pause stopped.
    double NewestShown() const;
    // The time at the left edge: the recording's start while it is shorter
    // than the span (its line grows from the left, and the axis still spans
    // the span), then the span before the newest sample.
    double ViewBegin() const;
    double SecondsAt(int x, int width) const;

    const ValueHistory& history_;
    const wxFont labelFont_;
    mutable std::map<wxUniChar::value_type, wxSize> characterSizes_;  // in labelFont_
    double span_ = 10;
    std::array<bool, ChannelCount> shown_{};
    ChartScale scale_ = ChartScale::PerChannel;
    Range fixed_{0, 1};
    wxString hint_;
    bool paused_ = false;
    double pausedEnd_ = 0;
    double drawnEnd_ = -1;  // the newest sample shown by the last paint
    int mouseX_ = -1;
};
