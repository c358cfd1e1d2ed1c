#include "app/plot_page.h"

#include <wx/bookctrl.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "app/channel_check_box.h"
#include "app/file_dialog_filter.h"
#include "app/first_show.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"

namespace {

struct Span {
    const char* label;
    double seconds;
};
const Span spans[] = {{"10 s", 10}, {"30 s", 30}, {"1 min", 60}, {"2 min", 120}, {"5 min", 300}, {"10 min", 600}};

const char* const CsvFilter = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";

}  // namespace

PlotPage::PlotPage(wxBookCtrlBase* book)
    : wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PLOTPAGE") {
    CreateOnFirstShow(*book, *this, [this] { CreateControls(); });
}

void PlotPage::CreateControls() {
    chart = new StripChart(this, history);
    auto* channels = new wxGridSizer(2, 8, 2, 4);
    for (int channel = 0; channel < StripChart::ChannelCount; ++channel) {
        auto* box = new ChannelCheckBox(this, StripChart::ChannelName(channel), StripChart::ChannelColour(channel));
        box->Bind(wxEVT_CHECKBOX, [this, channel](wxCommandEvent& event) {
            chart->ShowChannel(channel, event.IsChecked());
        });
        channels->Add(box);
        channelBoxes[channel] = box;
    }
    spanChoice = new wxChoice(this, wxID_ANY);
    for (const Span& span : spans) spanChoice->Append(span.label);
    spanChoice->SetSelection(0);
    spanChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { chart->SetSpan(spans[spanChoice->GetSelection()].seconds); });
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
    controls->Add(pauseButton, 0, wxRIGHT, 4);
    controls->Add(saveButton);
    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(channels, 0, wxALL, 4);
    page->Add(chart, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
    page->Add(readout, 0, wxEXPAND | wxALL, 4);
    page->Add(controls, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
    SetSizer(page);
    Layout();
}

void PlotPage::AddSample(const std::array<std::int32_t, 8>& registers, const std::array<float, 8>& floats) {
    history.Add(std::chrono::steady_clock::now(), registers, floats);
    if (chart) chart->SampleAdded();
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
    std::string text = ValueCsvHeader();
    for (const ValueSample& sample : history.Samples()) text += ValueCsvRow(sample);
    // Whole or not at all: a full disk leaves an older file as it was.
    return platform::WriteWholeFile(platform::NarrowPath(path), text).Done();
}

void PlotPage::OnSaveClick(wxCommandEvent&) {
    wxFileDialog dialog(this, wxString::FromUTF8("Save CSV\xE2\x80\xA6"), wxEmptyString, "values.csv",
                        ToolkitFileFilter(CsvFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    if (!SaveCsv(dialog.GetPath()))
        wxMessageBox(_("Cannot write the file") + "\n\n" + dialog.GetPath(), "", wxOK | wxICON_ERROR, this);
}
