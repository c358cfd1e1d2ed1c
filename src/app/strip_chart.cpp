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

wxString Number(double value) { return wxString::Format("%g", value); }

}  // namespace

wxRect StripChart::PlotArea(const wxSize& size) {
    return wxRect(LeftMargin, TopMargin, std::max(1, size.x - LeftMargin - RightMargin),
                  std::max(1, size.y - TopMargin - BottomMargin));
}

StripChart::StripChart(wxWindow* parent, const ValueHistory& history)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_SUNKEN),
      history_(history),
      labelFont_(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Smaller()) {
    shown_.fill(true);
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
    const auto [low, high] = ShownRange();
    if (const std::unique_ptr<wxGraphicsContext> gc{wxGraphicsContext::CreateFromUnknownDC(dc)})
        Draw(*gc, size, low, high);
    DrawLabels(dc, size, low, high);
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

std::pair<double, double> StripChart::ShownRange() const {
    const double begin = ViewBegin(), end = NewestShown();
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const ValueSample& sample : history_.From(begin)) {
        if (sample.seconds > end) break;
        for (int channel = 0; channel < ChannelCount; ++channel) {
            if (!shown_[channel]) continue;
            const double value = ValueHistory::Channel(sample, channel);
            if (!std::isfinite(value)) continue;
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    if (low > high) low = 0, high = 1;
    if (low == high) low -= 1, high += 1;
    // Room above and below, so a line at either end stays in sight.
    const double room = (high - low) * 0.05;
    return {low - room, high + room};
}

void StripChart::Draw(wxGraphicsContext& gc, const wxSize& size, double low, double high) const {
    gc.SetBrush(*wxWHITE_BRUSH);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.DrawRectangle(0, 0, size.x, size.y);
    const wxRect area = PlotArea(size);

    gc.SetPen(wxPen(wxColour(220, 220, 220)));
    for (int line = 0; line <= 4; ++line) {
        const double y = area.y + area.height * line / 4.0;
        gc.StrokeLine(area.x, y, area.GetRight(), y);
    }
    gc.SetPen(wxPen(wxColour(150, 150, 150)));
    gc.StrokeLine(area.x, area.GetBottom(), area.GetRight(), area.GetBottom());
    gc.StrokeLine(area.x, area.y, area.x, area.GetBottom());

    gc.Clip(area.x, area.y, area.width + 1, area.height + 1);
    for (int channel = 0; channel < ChannelCount; ++channel)
        if (shown_[channel]) DrawChannel(gc, channel, area, low, high);
    if (mouseX_ >= area.x && mouseX_ <= area.GetRight()) {
        gc.SetPen(wxPen(wxColour(120, 120, 120), 1, wxPENSTYLE_DOT));
        gc.StrokeLine(mouseX_, area.y, mouseX_, area.GetBottom());
    }
    gc.ResetClip();
}

void StripChart::DrawLabels(wxDC& dc, const wxSize& size, double low, double high) const {
    const wxRect area = PlotArea(size);
    dc.SetFont(labelFont_);
    dc.SetTextForeground(wxColour(60, 60, 60));
    for (int line = 0; line <= 4; ++line) {
        const int y = area.y + area.height * line / 4;
        const wxString label = Number(high - (high - low) * line / 4);
        const wxSize text = LabelSize(dc, label);
        dc.DrawText(label, area.x - 4 - text.x, std::max(0, std::min(y - text.y / 2, size.y - text.y)));
    }
    const auto [beginLabel, endLabel] = TimeLabels();
    dc.DrawText(beginLabel, area.x, area.GetBottom() + 3);
    dc.DrawText(endLabel, area.GetRight() - LabelSize(dc, endLabel).x, area.GetBottom() + 3);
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
void StripChart::DrawChannel(wxGraphicsContext& gc, int channel, const wxRect& area, double low,
                             double high) const {
    const double begin = ViewBegin(), end = NewestShown();
    const auto yOf = [&](double value) { return area.GetBottom() - (value - low) / (high - low) * area.height; };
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
