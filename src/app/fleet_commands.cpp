// The window's commands for several controllers: chosen in the device list,
// served by a FleetCommand on the Fleet page; the connected controller stays
// the one the window shows.
#include <wx/msgdlg.h>

#include "app/device_list_frame.h"
#include "app/file_dialog_filter.h"
#include "app/fleet_command.h"
#include "app/fleet_page.h"
#include "app/main_frame.h"
#include "app/text_file_saving.h"
#include "controller/zarvo.h"
#include "platform/open_files.h"
#include "platform/path_text.h"

namespace {

constexpr int FleetPageIndex = 3;
const char* const ReportFilter = "JSON Lines (*.jsonl)|*.jsonl|All Files (*.*)|*.*||";

std::vector<DeviceInfo> DevicesOf(const std::vector<FleetRow>& rows) {
    std::vector<DeviceInfo> devices;
    for (const FleetRow& row : rows) devices.push_back(row.device);
    return devices;
}

std::vector<std::size_t> EveryRow(std::size_t rows) {
    std::vector<std::size_t> every(rows);
    for (std::size_t row = 0; row < rows; ++row) every[row] = row;
    return every;
}

}  // namespace

void MainFrame::BindFleetPage() {
    fleetPage->cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (fleet_) fleet_->Cancel();
    });
    fleetPage->retryButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (fleet_ && !fleet_->Working()) fleet_->Serve(fleet_->FailedRows());
    });
    fleetPage->saveReportButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!fleet_ || fleet_->Working()) return;
        const wxString path = AskSavePath(this, _("Save report"), "fleet-report.jsonl", ReportFilter);
        if (!path.empty()) SaveTextFile(this, path, fleet_->ReportText());
    });
}

void MainFrame::OnDownloadToChosenMenu(wxCommandEvent&) {
    ShowDeviceList(DevicesOf(fleetPage->Rows()), DeviceListFrame::ID_BUTTON4);
}

void MainFrame::OnRunStopChosenMenu(wxCommandEvent&) {
    ShowDeviceList(DevicesOf(fleetPage->Rows()), DeviceListFrame::ID_BUTTON5);
}

bool MainFrame::FleetIdle() {
    if (!fleet_ || !fleet_->Working()) return true;
    notebook->SetSelection(FleetPageIndex);
    wxMessageBox(_("The controllers of the Fleet page are still being served: wait for them, or Cancel."), "",
                 wxOK | wxICON_EXCLAMATION, this);
    return false;
}

void MainFrame::DownloadToChosen(const std::vector<DeviceInfo>& devices) {
    if (devices.empty() || !FleetIdle()) return;
    wxFileDialog& dialog = DownloadDialog();
    dialog.SetWildcard(ToolkitFileFilter(ZarvoFileWildcard));
    if (dialog.ShowModal() != wxID_OK) return;
    StartFleet(FleetCommand::Kind::Download, devices, platform::NarrowPath(dialog.GetPath()));
}

void MainFrame::RunStopChosen(const std::vector<DeviceInfo>& devices) {
    if (!devices.empty() && FleetIdle()) StartFleet(FleetCommand::Kind::RunStop, devices, {});
}

void MainFrame::StartFleet(FleetCommand::Kind kind, const std::vector<DeviceInfo>& devices, const std::string& file) {
    notebook->SetSelection(FleetPageIndex);
    // A socket for every controller in work.
    platform::RaiseOpenFilesLimit();
    // A close asked for while it worked happens once it is over.
    const auto ended = [this] {
        if (closeRequested_) CallAfter([this] { Close(); });
    };
    SessionStaging staging;
    staging.jobs = fleetJobs;
    fleet_ = std::make_unique<FleetCommand>(*this, *fleetPage, kind, devices, staging, ended, file, runAfterDownload_);
    fleet_->Serve(EveryRow(devices.size()));
}
