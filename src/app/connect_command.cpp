#include <optional>
#include <string>
#include <vector>

#include "app/device_list_frame.h"
#include "app/main_frame.h"
#include "app/plot_page.h"
#include "controller/zarvo.h"
#include "discovery/discover_devices.h"
#include "platform/ipv4_text.h"
#include "seam/window_seam.h"

void MainFrame::OnConnectClick(wxCommandEvent&) { ShowDeviceList({}, DeviceListFrame::ID_BUTTON2); }

void MainFrame::ShowDeviceList(const std::vector<DeviceInfo>& chosenBefore, long enterCommand) {
    int result = wxCANCEL;
    std::vector<DeviceInfo> chosen;
    {
        DeviceListFrame deviceList(this, chosenBefore, enterCommand);
        result = deviceList.ShowModal();
        if (result == wxOK) {
            const Zarvo& controller = *currentController;
            const std::string device = "IP: " + platform::FormatIpv4(controller.ipAddress) +
                                       "\nSerial: " + controller.serialNumber + "\nHardware: " + controller.hardware;
            deviceText->SetLabel(wxString(device.c_str(), *wxConvCurrent));
            ClearOutput();
            plotPage->Clear();
        }
        chosen = deviceList.ChosenDevices();
        TellScanNotes(deviceList.scanNotes);
    }
    // The status monitor fills it with the connected controller's macro on its next tick.
    RenewMacroDescription();
    // The commands for several controllers leave the connected one as it is.
    if (result == DeviceListFrame::ID_BUTTON4) DownloadToChosen(chosen);
    if (result == DeviceListFrame::ID_BUTTON5) RunStopChosen(chosen);
}

void MainFrame::TellScanNotes(const ScanNotes& notes) {
    // Told once a run, after the pane was cleared: the adapters rarely change.
    static bool unscannedTold = false;
    if (!notes.unscannedAdapters.empty() && !unscannedTold) {
        unscannedTold = true;
        Seam().AppendOutput(wxString(UnscannedAdaptersNotice(notes.unscannedAdapters)) + "\n");
    }
    // A flood of replies may hide a controller: told after every scan that had one.
    if (notes.devicesLeftOut > 0) Seam().AppendOutput(wxString(DevicesLeftOutNotice(notes.devicesLeftOut)) + "\n");
    if (notes.lostReplies > 0) {
        wxString lost(LostRepliesNotice(notes.lostReplies));
        lost[0] = wxToupper(lost[0]);
        Seam().AppendOutput("NOTE: " + lost + "\n");
    }
}
