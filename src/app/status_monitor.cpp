#include "app/indicator_colours.h"
#include "app/main_frame.h"
#include "link/zarvo.h"

namespace {

const wxColour& FlagColour(bool set) { return set ? IndicatorGreen() : IndicatorRed(); }

}  // namespace

void MainFrame::OnStatusTimer(wxTimerEvent&) {
    if (currentController) {
        Zarvo& controller = *currentController;
        controller.PollStatus();
        StaticBitmap1->SetBackgroundColour(FlagColour(controller.macroEnabled));
        StaticBitmap2->SetBackgroundColour(FlagColour(controller.macroAutorun));
        StaticBitmap3->SetBackgroundColour(FlagColour(controller.macroRunning));
        Button3->SetLabel(controller.macroRunning ? "Stop" : "Run");
        // The description is a snapshot: renewed only after a command empties the label.
        if (StaticText4->GetLabel().empty()) StaticText4->SetLabel(controller.deviceMacroText);
        for (int i = 0; i < 8; ++i) {
            registerBoxes[i]->ChangeValue(wxString::Format("%d", controller.debugRegisters[i]));
            floatBoxes[i]->ChangeValue(wxString::Format("%g", static_cast<double>(controller.debugFloats[i])));
        }
    }
    if (!currentController || !currentController->online) {
        for (wxStaticBitmap* indicator : {StaticBitmap2, StaticBitmap1, StaticBitmap3})
            indicator->SetBackgroundColour(IndicatorNeutral());
        Button3->SetLabel("Run");
        StaticText4->SetLabel(wxEmptyString);
    }
    WatchDownloadedFile();
    for (wxStaticBitmap* indicator : {StaticBitmap2, StaticBitmap1, StaticBitmap3}) indicator->Refresh(true);
}
