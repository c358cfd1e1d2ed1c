#include "app/end_signals_close.h"

#include <algorithm>
#include <vector>

#include <wx/modalhook.h>

#include "app/device_list_frame.h"
#include "app/main_frame.h"
#include "platform/end_signals.h"

namespace {

// Keeps the modal dialogs open, innermost last: closing the window under one
// would destroy the dialog inside its own modal loop.
class EndRequest : public wxModalDialogHook {
public:
    void Ask() {
        asked_ = true;
        SettleLater();
    }

protected:
    int Enter(wxDialog* dialog) override {
        openDialogs_.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        openDialogs_.erase(std::remove(openDialogs_.begin(), openDialogs_.end(), dialog), openDialogs_.end());
        SettleLater();
    }

private:
    // Posted: it runs once the handler running now has returned, never
    // inside the wait of a scan or a transfer (which take only input, paint
    // and timer events).
    void SettleLater() {
        if (asked_ && mainFrame) mainFrame->CallAfter([this] { Settle(); });
    }

    void Settle() {
        if (!asked_ || !mainFrame) return;
        if (openDialogs_.empty()) {
            asked_ = false;
            mainFrame->Close();
            return;
        }
        // Only the innermost: ending an outer modal loop would end the inner one.
        if (dynamic_cast<DeviceListFrame*>(openDialogs_.back())) openDialogs_.back()->Close();
    }

    std::vector<wxDialog*> openDialogs_;
    bool asked_ = false;
};

// Registered once and never destroyed: at exit the toolkit's list of hooks
// may be gone before this file's statics.
EndRequest& TheEndRequest() {
    static EndRequest* const request = [] {
        auto* made = new EndRequest;
        made->Register();
        return made;
    }();
    return *request;
}

}  // namespace

void CloseMainFrameOnEndSignals() {
    TheEndRequest();
    platform::HandleEndSignals([] { TheEndRequest().Ask(); });
}
