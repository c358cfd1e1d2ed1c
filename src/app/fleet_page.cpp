#include "app/fleet_page.h"

#include <utility>
#include <vector>

#include <wx/intl.h>
#include <wx/sizer.h>

namespace {

struct Column {
    const char* heading;
    int width;
};

// In the order of FleetRowTexts; the last column takes what is left.
const Column columns[FleetColumnCount] = {
    {"IP Address", 100}, {"Serial Number", 110}, {"Stage", 80}, {"Progress", 70}, {"Result", 150},
};

// A list that asks the page for its texts: a row changes without being
// made again, however many rows there are.
class FleetList : public wxListCtrl {
public:
    FleetList(wxWindow* parent, const FleetPage& page)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL, wxDefaultValidator, "ID_FLEETLIST"),
          page_(page) {}

protected:
    wxString OnGetItemText(long item, long column) const override { return page_.CellText(item, column); }

private:
    const FleetPage& page_;
};

}  // namespace

FleetPage::FleetPage(wxBookCtrlBase* book)
    : wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_FLEETPAGE") {
    list = new FleetList(this, *this);
    for (int i = 0; i < FleetColumnCount; ++i) list->InsertColumn(i, _(columns[i].heading), wxLIST_FORMAT_LEFT, FromDIP(columns[i].width));
    chosenResult = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, "ID_FLEETRESULT");
    summary = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, "ID_FLEETSUMMARY");
    cancelButton = new wxButton(this, wxID_ANY, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_FLEETCANCEL");
    cancelButton->SetToolTip(_("Starts no more controllers; those in work finish."));
    retryButton = new wxButton(this, wxID_ANY, _("Retry failed"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_FLEETRETRY");
    retryButton->SetToolTip(_("Serves the controllers that failed once more."));
    saveReportButton = new wxButton(this, wxID_ANY, wxString::FromUTF8("Save report\xE2\x80\xA6"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, "ID_FLEETSAVEREPORT");
    saveReportButton->SetToolTip(_("Writes one JSON line per controller served or not started, as zarvo --report does."));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(cancelButton);
    buttons->Add(retryButton, 0, wxLEFT, 5);
    buttons->AddStretchSpacer();
    buttons->Add(saveReportButton);
    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    page->Add(chosenResult, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    page->Add(summary, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    page->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizer(page);
    list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitResultColumn();
    });
    list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { ShowChosenResult(); });
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { ShowChosenResult(); });
    ShowSummary();
    EnableButtons();
}

void FleetPage::Begin(std::vector<FleetRow> rows, const wxString& served) {
    rows_ = std::move(rows);
    served_ = served;
    working_ = true;
    seconds_ = 0;
    clock_.Start();
    list->SetItemCount(static_cast<long>(rows_.size()));
    list->Refresh();
    ShowChosenResult();
    ShowSummary();
    EnableButtons();
}

void FleetPage::Update(std::size_t index, const FleetRow& row) {
    if (index >= rows_.size()) return;
    rows_[index] = row;
    list->RefreshItem(static_cast<long>(index));
    ShowChosenResult();
    ShowSummary();
}

void FleetPage::End() {
    working_ = false;
    seconds_ = clock_.Time() / 1000.0;
    list->Refresh();
    ShowSummary();
    EnableButtons();
}

wxString FleetPage::CellText(long row, long column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || column < 0 || column >= FleetColumnCount)
        return wxEmptyString;
    return FleetRowTexts(rows_[row])[column];
}

void FleetPage::ShowSummary() {
    const wxString text =
        rows_.empty() ? _("Choose controllers in the device list (Connect) to serve them here.")
                      : FleetSummaryText(CountFleet(rows_), served_, !working_, seconds_);
    if (summary->GetLabel() != text) summary->SetLabel(text);
}

void FleetPage::EnableButtons() {
    const FleetCounts counts = CountFleet(rows_);
    cancelButton->Enable(working_);
    retryButton->Enable(!working_ && counts.failed > 0);
    saveReportButton->Enable(!working_ && counts.succeeded + counts.failed + counts.notStarted > 0);
}

void FleetPage::ShowChosenResult() {
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const wxString result = CellText(row, FleetColumnCount - 1);
    const wxString text = row < 0 || result.empty() ? wxString() : CellText(row, 0) + ": " + result;
    if (chosenResult->GetLabel() != text) chosenResult->SetLabel(text);
}

void FleetPage::FitResultColumn() {
    int others = 0;
    for (int i = 0; i + 1 < FleetColumnCount; ++i) others += list->GetColumnWidth(i);
    const int left = list->GetClientSize().x - others;
    if (left > FromDIP(60)) list->SetColumnWidth(FleetColumnCount - 1, left);
}
