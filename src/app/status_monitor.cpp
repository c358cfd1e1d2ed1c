#include <cstdint>
#include <cstring>

#include "app/indicator_colours.h"
#include "app/main_frame.h"
#include "app/main_frame_window.h"
#include "controller/zarvo.h"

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

template <typename Value>
std::uint32_t BitsOf(Value value) {
    static_assert(sizeof(Value) == sizeof(std::uint32_t), "a value box shows a 32-bit value");
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Whether a value box needs its text again: the value differs from the one it
// shows, or the user typed into a box. Formatting and reading back sixteen
// boxes on every tick was most of what the idle window cost.
bool ValueChanged(std::uint32_t& shownBits, std::uint32_t bits, bool typedInto) {
    if (bits == shownBits && !typedInto) return false;
    shownBits = bits;
    return true;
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
        const bool typedInto = valueBoxTyped_;
        valueBoxTyped_ = false;
        for (int i = 0; i < 8; ++i) {
            const std::int32_t value = controller.debugRegisters[i];
            if (ValueChanged(shownRegisterBits_[i], BitsOf(value), typedInto))
                ShowValue(registerBoxes[i], wxString::Format("%d", value));
            const float number = controller.debugFloats[i];
            if (ValueChanged(shownFloatBits_[i], BitsOf(number), typedInto))
                ShowValue(floatBoxes[i], wxString::Format("%g", static_cast<double>(number)));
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
