#include "app/strip_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "app/theme_attributes.h"

namespace {

// Room for the value labels on the left and the time labels below.
constexpr int LeftMargin = 64, RightMargin = 8, TopMargin = 8, BottomMargin = 20;

// In the C locale, as the axis labels are.
wxString Number(double value) { return wxString::FromCDouble(value); }

}  // namespace

wxRect StripChart::PlotArea(const wxSize& size) {
    return wxRect(LeftMargin, TopMargin, std::max(1, size.x - LeftMargin - RightMargin),
                  std::max(1, size.y - TopMargin - BottomMargin));
}

StripChart::StripChart(wxWindow* parent, const ValueHistory& history)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_SUNKEN),
      history_(history),
      labelFont_(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Smaller()) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Made the chart's own: without them every paint asks the toolkit's theme
    // for the defaults again, a tenth of what a shown chart cost.
    HoldThemeFont(*this);
    SetForegroundColour(GetForegroundColour());
    Bind(wxEVT_PAINT, &StripChart::OnPaint, this);
    Bind(wxEVT_MOTION, &StripChart::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &StripChart::OnMouse, this);
}

wxColour StripChart::ChannelColour(int channel) {
    static const wxColour palette[8] = {{0, 90, 200},  {220, 50, 32},  {0, 150, 70},  {150, 60, 170},
                                        {230, 130, 0}, {0, 160, 170},  {120, 80, 40}, {90, 90, 90}};
    return palette[channel % 8];
}

wxString StripChart::ChannelName(int channel) {
    return wxString::Format(channel < 8 ? "R%d" : "F%d", channel % 8);
}

void StripChart::SetSpan(double seconds) {
    span_ = seconds;
    Refresh();
}

void StripChart::ShowChannel(int channel, bool shown) {
    shown_[channel] = shown;
    Refresh();
}

void StripChart::SetScale(ChartScale scale) {
    scale_ = scale;
    Refresh();
}

void StripChart::SetFixedRange(double low, double high) {
    fixed_ = {low, high};
    Refresh();
}

void StripChart::SetHint(const wxString& hint) {
    hint_ = hint;
    Refresh();
}

void StripChart::SetPaused(bool paused) {
    paused_ = paused;
    pausedEnd_ = history_.Samples().empty() ? 0 : history_.Samples().back().seconds;
    Refresh();
}

void StripChart::SampleAdded() {
    if (paused_ || !IsShownOnScreen()) return;
    const double secondsPerPixel = span_ / PlotArea(GetClientSize()).width;
    if (NewestShown() - drawnEnd_ >= secondsPerPixel || NewestShown() < drawnEnd_) Refresh(false);
}

double StripChart::NewestShown() const {
    if (paused_) return pausedEnd_;
    return history_.Samples().empty() ? 0 : history_.Samples().back().seconds;
}

double StripChart::SecondsAt(int x, int width) const {
    const wxRect area = PlotArea(wxSize(width, 1 + TopMargin + BottomMargin));
    return ViewBegin() + span_ * (x - area.x) / area.width;
}

double StripChart::ViewBegin() const { return std::max(0.0, NewestShown() - span_); }

wxBitmap StripChart::Render(const wxSize& size) const {
    wxBitmap image(size);
    wxMemoryDC dc(image);
    Paint(dc, size);
    return image;
}

void StripChart::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Paint(dc, GetClientSize());
    drawnEnd_ = NewestShown();
}

// The chart through the graphics context, its labels through the DC: Wine's
// GDI+ draws no text at all, and a DC's text looks the same everywhere else.
void StripChart::Paint(wxDC& dc, const wxSize& size) const {
    const Ranges ranges = DrawnRanges();
    const Range axis = ranges[std::max(0, AxisChannel())];
    dc.SetFont(labelFont_);
    // A label's height and twice that between labels.
    const int mostTicks = std::max(2, PlotArea(size).height / (3 * LabelSize(dc, "0").y));
    const std::vector<AxisTick> ticks = RoundTicks(axis.low, axis.high, mostTicks);
    if (const std::unique_ptr<wxGraphicsContext> gc{wxGraphicsContext::CreateFromUnknownDC(dc)})
        Draw(*gc, size, ranges, axis, ticks);
    DrawLabels(dc, size, axis, ticks);
}

void StripChart::OnMouse(wxMouseEvent& event) {
    mouseX_ = event.Leaving() ? -1 : event.GetX();
    Refresh(false);
    if (!onReadout) return;
    const ValueSample* sample = mouseX_ < 0 ? nullptr : history_.Nearest(SecondsAt(mouseX_, GetClientSize().x));
    if (!sample) return onReadout(wxEmptyString);
    wxString text = wxString::Format("%.1f s:", sample->seconds);
    for (int channel = 0; channel < ChannelCount; ++channel)
        if (shown_[channel]) text += "  " + ChannelName(channel) + " " + Number(ValueHistory::Channel(*sample, channel));
    onReadout(text);
}

namespace {

constexpr StripChart::Range NoValues{std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity()};

// The range with a little room above and below, so a line at either end
// stays in sight; a level line in the middle.
StripChart::Range WithRoom(StripChart::Range range) {
    if (range.low > range.high) return {0, 1};
    if (range.low == range.high) {
        const double room = std::max(1.0, std::abs(range.low) / 100);
        range = {range.low - room, range.high + room};
    }
    const double room = (range.high - range.low) * 0.05;
    return {range.low - room, range.high + room};
}

}  // namespace

StripChart::Ranges StripChart::ValueRanges() const {
    const double begin = ViewBegin(), end = NewestShown();
    Ranges ranges;
    ranges.fill(NoValues);
    for (const ValueSample& sample : history_.From(begin)) {
        if (sample.seconds > end) break;
        for (int channel = 0; channel < ChannelCount; ++channel) {
            if (!shown_[channel]) continue;
            const double value = ValueHistory::Channel(sample, channel);
            if (!std::isfinite(value)) continue;
            ranges[channel] = {std::min(ranges[channel].low, value), std::max(ranges[channel].high, value)};
        }
    }
    return ranges;
}

StripChart::Ranges StripChart::DrawnRanges() const {
    Ranges ranges;
    if (scale_ == ChartScale::Fixed) {
        ranges.fill(fixed_);
        return ranges;
    }
    ranges = ValueRanges();
    if (scale_ == ChartScale::PerChannel) {
        for (Range& range : ranges) range = WithRoom(range);
        return ranges;
    }
    Range shared = NoValues;
    for (const Range& range : ranges) shared = {std::min(shared.low, range.low), std::max(shared.high, range.high)};
    ranges.fill(WithRoom(shared));
    return ranges;
}

int StripChart::AxisChannel() const {
    if (scale_ != ChartScale::PerChannel) return -1;
    const auto first = std::find(shown_.begin(), shown_.end(), true);
    return first == shown_.end() ? -1 : static_cast<int>(first - shown_.begin());
}

// Every channel has the shared range, and an unshown one that of no values.
StripChart::Range StripChart::AxisRange() const { return DrawnRanges()[std::max(0, AxisChannel())]; }

namespace {

// Where a value of the range stands in the plot area.
double YOf(double value, const wxRect& area, const StripChart::Range& range) {
    return area.GetBottom() - (value - range.low) / (range.high - range.low) * area.height;
}

}  // namespace

void StripChart::Draw(wxGraphicsContext& gc, const wxSize& size, const Ranges& ranges, const Range& axis,
                      const std::vector<AxisTick>& ticks) const {
    gc.SetBrush(*wxWHITE_BRUSH);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.DrawRectangle(0, 0, size.x, size.y);
    const wxRect area = PlotArea(size);

    gc.SetPen(wxPen(wxColour(220, 220, 220)));
    for (const AxisTick& tick : ticks) {
        const double y = std::round(YOf(tick.value, area, axis));
        gc.StrokeLine(area.x, y, area.GetRight(), y);
    }
    gc.SetPen(wxPen(wxColour(150, 150, 150)));
    gc.StrokeLine(area.x, area.GetBottom(), area.GetRight(), area.GetBottom());
    gc.StrokeLine(area.x, area.y, area.x, area.GetBottom());

    gc.Clip(area.x, area.y, area.width + 1, area.height + 1);
    for (int channel = 0; channel < ChannelCount; ++channel)
        if (shown_[channel]) DrawChannel(gc, channel, area, ranges[channel]);
    if (mouseX_ >= area.x && mouseX_ <= area.GetRight()) {
        gc.SetPen(wxPen(wxColour(120, 120, 120), 1, wxPENSTYLE_DOT));
        gc.StrokeLine(mouseX_, area.y, mouseX_, area.GetBottom());
    }
    gc.ResetClip();
}

// With a scale per channel the value labels are those of the first shown
// channel, in its colour, its name below them.
void StripChart::DrawLabels(wxDC& dc, const wxSize& size, const Range& axis,
                            const std::vector<AxisTick>& ticks) const {
    const wxRect area = PlotArea(size);
    const wxColour grey(60, 60, 60);
    const int axisChannel = AxisChannel();
    dc.SetTextForeground(axisChannel >= 0 ? ChannelColour(axisChannel) : grey);
    for (const AxisTick& tick : ticks) {
        const int y = static_cast<int>(std::lround(YOf(tick.value, area, axis)));
        const wxSize text = LabelSize(dc, tick.label);
        dc.DrawText(tick.label, area.x - 4 - text.x, std::max(0, std::min(y - text.y / 2, size.y - text.y)));
    }
    if (axisChannel >= 0) {
        const wxString name = ChannelName(axisChannel);
        dc.DrawText(name, area.x - 4 - LabelSize(dc, name).x, area.GetBottom() + 3);
    }
    dc.SetTextForeground(grey);
    const auto [beginLabel, endLabel] = TimeLabels();
    dc.DrawText(beginLabel, area.x, area.GetBottom() + 3);
    dc.DrawText(endLabel, area.GetRight() - LabelSize(dc, endLabel).x, area.GetBottom() + 3);
    if (std::find(shown_.begin(), shown_.end(), true) == shown_.end() && !hint_.empty()) {
        const wxSize text = dc.GetTextExtent(hint_);
        dc.DrawText(hint_, area.x + (area.width - text.x) / 2, area.y + (area.height - text.y) / 2);
    }
}

std::pair<wxString, wxString> StripChart::TimeLabels() const {
    const double begin = ViewBegin();
    const auto timeLabel = [](double at) { return wxString::Format("%.1f s", at); };
    return {timeLabel(begin), timeLabel(begin + span_)};
}

// The size of a label from the sizes of its characters, each measured once:
// laying out every label a second time for its size was a third of what
// drawing them cost. (Digits, signs and units are not kerned.)
wxSize StripChart::LabelSize(wxDC& dc, const wxString& label) const {
    wxSize size;
    for (const wxUniChar c : label) {
        auto measured = characterSizes_.find(c.GetValue());
        if (measured == characterSizes_.end())
            measured = characterSizes_.emplace(c.GetValue(), dc.GetTextExtent(wxString(c))).first;
        size.x += measured->second.x;
        size.y = std::max(size.y, measured->second.y);
    }
    return size;
}

// One line per channel; where several samples share a pixel column, the
// line runs through their lowest and highest, so a spike is never lost and
// a long span costs no more than a pixel's worth of points.
void StripChart::DrawChannel(wxGraphicsContext& gc, int channel, const wxRect& area, const Range& range) const {
    const double begin = ViewBegin(), end = NewestShown();
    const auto yOf = [&](double value) { return YOf(value, area, range); };
    std::vector<wxPoint2DDouble> points;
    const auto addPoint = [&points](double x, double y) {
        const std::size_t n = points.size();
        if (n > 0 && points[n - 1].m_y == y && (points[n - 1].m_x == x || (n > 1 && points[n - 2].m_y == y)))
            points[n - 1].m_x = x;  // a level run is one segment, however many columns it spans
        else
            points.emplace_back(x, y);
    };
    int column = std::numeric_limits<int>::min();
    double columnLow = 0, columnHigh = 0;
    const auto flush = [&] {
        if (column == std::numeric_limits<int>::min()) return;
        addPoint(column, yOf(columnLow));
        addPoint(column, yOf(columnHigh));
    };
    for (const ValueSample& sample : history_.From(begin - span_ / area.width)) {
        if (sample.seconds > end) break;
        const double value = ValueHistory::Channel(sample, channel);
        if (!std::isfinite(value)) continue;
        const int x = area.x + static_cast<int>(std::lround((sample.seconds - begin) / span_ * area.width));
        if (x != column) {
            flush();
            column = x;
            columnLow = columnHigh = value;
        } else {
            columnLow = std::min(columnLow, value);
            columnHigh = std::max(columnHigh, value);
        }
    }
    flush();
    if (points.empty()) return;
    wxGraphicsPath line = gc.CreatePath();
    line.MoveToPoint(points.front());
    for (const wxPoint2DDouble& point : points) line.AddLineToPoint(point);
    wxPen pen(ChannelColour(channel), 2, channel < 8 ? wxPENSTYLE_SOLID : wxPENSTYLE_SHORT_DASH);
    // Square ends and corners: the pen's round ones, at every dash and every
    // corner, were a third of what drawing the lines cost.
    pen.SetCap(wxCAP_BUTT);
    pen.SetJoin(wxJOIN_BEVEL);
    gc.SetPen(pen);
    gc.StrokePath(line);
}
