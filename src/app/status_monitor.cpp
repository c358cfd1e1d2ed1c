#include "app/indicator_colours.h"
#include "app/main_frame.h"
#include "app/main_frame_window.h"
#include "link/zarvo.h"

// A tick changes only what changed: an idle window with a controller that
// changes nothing costs next to nothing and is never repainted.
namespace {

const wxColour& FlagColour(bool set) { return set ? IndicatorGreen() : IndicatorRed(); }

void ShowColour(wxStaticBitmap* indicator, const wxColour& colour) {
    if (indicator->GetBackgroundColour() == colour) return;
    indicator->SetBackgroundColour(colour);
    indicator->Refresh(true);
}

void ShowLabel(wxControl* control, const wxString& label) {
    if (control->GetLabel() != label) control->SetLabel(label);
}

void ShowValue(wxTextCtrl* box, const wxString& value) {
    if (box->GetValue() != value) box->ChangeValue(value);
}

}  // namespace

void MainFrame::OnStatusTimer(wxTimerEvent&) {
    // Long work is waiting on the controller's socket: a poll would take its replies.
    if (window_->KeepingAlive()) return;
    if (currentController) {
        Zarvo& controller = *currentController;
        controller.PollStatus();
        ShowColour(StaticBitmap1, FlagColour(controller.macroEnabled));
        ShowColour(StaticBitmap2, FlagColour(controller.macroAutorun));
        ShowColour(StaticBitmap3, FlagColour(controller.macroRunning));
        ShowLabel(Button3, controller.macroRunning ? "Stop" : "Run");
        // The description is a snapshot: renewed only after a command empties
        // the label, from the first reply that arrives after that.
        if (StaticText4->GetLabel().empty()) ShowLabel(StaticText4, controller.deviceMacroText);
        for (int i = 0; i < 8; ++i) {
            ShowValue(registerBoxes[i], wxString::Format("%d", controller.debugRegisters[i]));
            ShowValue(floatBoxes[i], wxString::Format("%g", static_cast<double>(controller.debugFloats[i])));
        }
    }
    if (!currentController || !currentController->online) {
        for (wxStaticBitmap* indicator : {StaticBitmap2, StaticBitmap1, StaticBitmap3})
            ShowColour(indicator, IndicatorNeutral());
        ShowLabel(Button3, "Run");
        ShowLabel(StaticText4, wxEmptyString);
    }
    WatchDownloadedFile();
}

void MainFrame::RenewMacroDescription() {
    StaticText4->SetLabel(wxEmptyString);
    // What the controller said before now is not shown.
    if (currentController) currentController->deviceMacroText.clear();
}
