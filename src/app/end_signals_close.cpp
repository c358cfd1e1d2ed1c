#include "app/end_signals_close.h"

#include <wx/modalhook.h>

#include "app/main_frame.h"
#include "platform/end_signals.h"

namespace {

// Counts the modal dialogs open: closing the window under one would destroy
// the dialog inside its own modal loop.
class EndRequest : public wxModalDialogHook {
public:
    void Ask() {
        asked_ = true;
        CloseWhenNoDialogIsOpen();
    }

protected:
    int Enter(wxDialog*) override {
        ++openDialogs_;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {
        --openDialogs_;
        CloseWhenNoDialogIsOpen();
    }

private:
    void CloseWhenNoDialogIsOpen() {
        if (!asked_ || openDialogs_ > 0 || !mainFrame) return;
        asked_ = false;
        // Once the handler that is running has returned.
        mainFrame->CallAfter([] {
            if (mainFrame) mainFrame->Close();
        });
    }

    int openDialogs_ = 0;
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
