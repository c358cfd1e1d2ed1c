#include "app/plot_page.h"

#include <cmath>
#include <cstring>

#include <wx/bookctrl.h>
#include <wx/sizer.h>

#include "app/channel_check_box.h"
#include "app/first_show.h"
#include "app/text_file_saving.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"

namespace {

struct Span {
    const char* label;
    double seconds;
};
const Span spans[] = {{"10 s", 10}, {"30 s", 30}, {"1 min", 60}, {"2 min", 120}, {"5 min", 300}, {"10 min", 600}};

const char* const CsvFilter = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";

// In the order of ChartScale.
const char* const scaleLabels[] = {"per channel", "shared", "fixed"};

// A channel moved from one sample to another; a float that stays
// not-a-number does not.
bool Moved(const ValueSample& before, const ValueSample& after, int channel) {
    const double was = ValueHistory::Channel(before, channel), is = ValueHistory::Channel(after, channel);
    return was != is && !(std::isnan(was) && std::isnan(is));
}

// The same values bit for bit: no channel moved. Most samples of an idle
// controller are, and this look costs a tenth of one per channel.
bool SameBits(const ValueSample& before, const ValueSample& after) {
    return before.registers == after.registers &&
           std::memcmp(before.floats.data(), after.floats.data(), sizeof before.floats) == 0;
}

std::string CsvText(const ValueHistory& history) {
    std::string text = ValueCsvHeader();
    for (const ValueSample& sample : history.Samples()) text += ValueCsvRow(sample);
    return text;
}

}  // namespace

PlotPage::PlotPage(wxBookCtrlBase* book)
    : wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PLOTPAGE") {
    CreateOnFirstShow(*book, *this, [this] { CreateControls(); });
}

void PlotPage::CreateControls() {
    chart = new StripChart(this, history);
    chart->SetHint(_("No value has changed yet: a channel is ticked when it does"));
    auto* channels = new wxGridSizer(2, 8, 2, 4);
    for (int channel = 0; channel < StripChart::ChannelCount; ++channel) {
        auto* box = new ChannelCheckBox(this, StripChart::ChannelName(channel), StripChart::ChannelColour(channel));
        box->SetValue(ticked_[channel]);
        chart->ShowChannel(channel, ticked_[channel]);
        box->Bind(wxEVT_CHECKBOX, [this, channel](wxCommandEvent& event) { OnChannelTicked(channel, event.IsChecked()); });
        channels->Add(box);
        channelBoxes[channel] = box;
    }
    spanChoice = new wxChoice(this, wxID_ANY);
    for (const Span& span : spans) spanChoice->Append(span.label);
    spanChoice->SetSelection(0);
    spanChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { chart->SetSpan(spans[spanChoice->GetSelection()].seconds); });
    CreateScaleControls();
    pauseButton = new wxButton(this, wxID_ANY, _("Pause"));
    pauseButton->Bind(wxEVT_BUTTON, &PlotPage::OnPauseClick, this);
    saveButton = new wxButton(this, wxID_ANY, wxString::FromUTF8("Save CSV\xE2\x80\xA6"));
    saveButton->Bind(wxEVT_BUTTON, &PlotPage::OnSaveClick, this);
    readout = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    chart->onReadout = [this](const wxString& text) { readout->SetLabel(text); };

    auto* controls = new wxBoxSizer(wxHORIZONTAL);
    controls->Add(new wxStaticText(this, wxID_ANY, _("Span:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    controls->Add(spanChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    controls->Add(new wxStaticText(this, wxID_ANY, _("Scale:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    controls->Add(scaleChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    fixedRange_ = new wxBoxSizer(wxHORIZONTAL);
    fixedRange_->Add(fixedLowBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    fixedRange_->Add(new wxStaticText(this, wxID_ANY, _("to")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    fixedRange_->Add(fixedHighBox, 0, wxALIGN_CENTER_VERTICAL);
    controls->Add(fixedRange_, 0, wxALIGN_CENTER_VERTICAL);
    // Only a fixed scale has a range to type.
    controls->Hide(fixedRange_);
    // The values under the mouse beside the buttons: the page is too narrow
    // for the buttons beside the span and the scale.
    auto* readoutRow = new wxBoxSizer(wxHORIZONTAL);
    readoutRow->Add(readout, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    readoutRow->Add(pauseButton, 0, wxRIGHT, 4);
    readoutRow->Add(saveButton);
    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(channels, 0, wxALL, 4);
    page->Add(chart, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
    page->Add(readoutRow, 0, wxEXPAND | wxALL, 4);
    page->Add(controls, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    SetSizer(page);
    Layout();
}

void PlotPage::CreateScaleControls() {
    scaleChoice = new wxChoice(this, wxID_ANY);
    for (const char* label : scaleLabels) scaleChoice->Append(_(label));
    scaleChoice->SetSelection(static_cast<int>(ChartScale::PerChannel));
    scaleChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnScaleChosen(); });
    const wxSize boxSize(FromDIP(64), -1);
    fixedLowBox = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, boxSize);
    fixedHighBox = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, boxSize);
    for (wxTextCtrl* box : {fixedLowBox, fixedHighBox}) {
        box->SetToolTip(_("The fixed range: its lowest and its highest value"));
        box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { TakeFixedRange(); });
    }
}

void PlotPage::OnScaleChosen() {
    const auto scale = static_cast<ChartScale>(scaleChoice->GetSelection());
    const bool fixed = scale == ChartScale::Fixed;
    // A fixed range starts as the range shown.
    if (fixed && fixedLowBox->IsEmpty() && fixedHighBox->IsEmpty()) {
        const StripChart::Range shown = chart->AxisRange();
        fixedLowBox->ChangeValue(wxString::FromCDouble(shown.low));
        fixedHighBox->ChangeValue(wxString::FromCDouble(shown.high));
    }
    GetSizer()->Show(fixedRange_, fixed, true);
    Layout();
    if (fixed) TakeFixedRange();
    chart->SetScale(scale);
}

void PlotPage::TakeFixedRange() {
    double low = 0, high = 0;
    const bool lowRead = fixedLowBox->GetValue().ToCDouble(&low) && std::isfinite(low);
    const bool highRead = fixedHighBox->GetValue().ToCDouble(&high) && std::isfinite(high);
    const bool ordered = lowRead && highRead && low < high;
    // A box that holds no number, or a range upside down, is marked; the
    // chart keeps the last range that was one.
    fixedLowBox->SetBackgroundColour(lowRead && (ordered || !highRead) ? wxNullColour : *wxRED);
    fixedHighBox->SetBackgroundColour(highRead && (ordered || !lowRead) ? wxNullColour : *wxRED);
    for (wxTextCtrl* box : {fixedLowBox, fixedHighBox}) box->Refresh();
    if (ordered) chart->SetFixedRange(low, high);
}

void PlotPage::AddSample(std::chrono::steady_clock::time_point taken, const std::array<std::int32_t, 8>& registers,
                         const std::array<float, 8>& floats) {
    history.Add(taken, registers, floats);
    // A paused chart keeps its view, channels and all.
    if (!tickedByHand_ && !paused_) TickMovingChannels();
    if (chart) chart->SampleAdded();
}

void PlotPage::TickMovingChannels() {
    const auto& samples = history.Samples();
    if (SameBits(samples.front(), samples.back())) return;
    for (int channel = 0; channel < StripChart::ChannelCount; ++channel)
        if (!ticked_[channel] && Moved(samples.front(), samples.back(), channel)) Tick(channel, true);
}

void PlotPage::Tick(int channel, bool ticked) {
    ticked_[channel] = ticked;
    if (!chart) return;
    channelBoxes[channel]->SetValue(ticked);
    chart->ShowChannel(channel, ticked);
}

void PlotPage::OnChannelTicked(int channel, bool ticked) {
    if (!tickedByHand_) chart->SetHint(_("No channel ticked"));
    tickedByHand_ = true;
    Tick(channel, ticked);
}

void PlotPage::Clear() {
    history.Clear();
    if (chart) chart->Refresh();
}

void PlotPage::OnPauseClick(wxCommandEvent&) {
    paused_ = !paused_;
    chart->SetPaused(paused_);
    pauseButton->SetLabel(paused_ ? _("Resume") : _("Pause"));
}

bool PlotPage::SaveCsv(const wxString& path) const {
    // Whole or not at all: a full disk leaves an older file as it was.
    return platform::WriteWholeFile(platform::NarrowPath(path), CsvText(history)).Done();
}

void PlotPage::OnSaveClick(wxCommandEvent&) {
    const wxString path = AskSavePath(this, wxString::FromUTF8("Save CSV\xE2\x80\xA6"), "values.csv", CsvFilter);
    if (!path.empty()) SaveTextFile(this, path, CsvText(history));
}
