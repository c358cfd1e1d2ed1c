#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

#include "app/idle_walks.h"
#include "app/indicator_image.h"
#include "app/main_frame.h"
#include "app/main_frame_window.h"
#include "app/plot_page.h"
#include "controller/zarvo.h"

// A tick changes only what changed, and finds that out from what it showed
// last, kept in the window: an idle window with a controller that changes
// nothing touches no control, makes no string and is never repainted.
namespace {

IndicatorState FlagState(bool set) { return set ? IndicatorState::Set : IndicatorState::Clear; }

void ShowIndicator(wxStaticBitmap* indicator, std::optional<IndicatorState>& shown, IndicatorState state) {
    if (shown == state) return;
    shown = state;
    indicator->SetBackgroundColour(IndicatorColour(state));
    indicator->SetBitmap(IndicatorImage(state, indicator->GetClientSize()));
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

template <typename Value>
Value FromBits(std::uint32_t bits) {
    Value value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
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
    ShowControllerStatus();
    MainWindowIdleWalks().StatusTickEnding();
}

bool MainFrame::SendIdleEvents(wxIdleEvent& event) {
    return MainWindowIdleWalks().Pass(*this, event, [this](wxIdleEvent& all) { return wxFrame::SendIdleEvents(all); });
}

void MainFrame::ShowControllerStatus() {
    // Long work is waiting on the controller's socket: a poll would take its replies.
    if (window_->KeepingAlive()) return;
    if (currentController) {
        Zarvo& controller = *currentController;
        controller.PollStatus();
        if (controller.online) PlotValues(controller);
        ShowValues(controller);
    }
    const Zarvo* const live = currentController && currentController->online ? currentController.get() : nullptr;
    ShowIndicator(enabledIndicator, shownIndicators_[0],
                  live ? FlagState(live->macroEnabled) : IndicatorState::Unknown);
    ShowIndicator(autorunIndicator, shownIndicators_[1],
                  live ? FlagState(live->macroAutorun) : IndicatorState::Unknown);
    ShowIndicator(runningIndicator, shownIndicators_[2],
                  live ? FlagState(live->macroRunning) : IndicatorState::Unknown);
    const bool stopShown = live && live->macroRunning;
    if (shownStopLabel_ != stopShown) {
        shownStopLabel_ = stopShown;
        ShowLabel(runButton, stopShown ? "Stop" : "Run");
    }
    ShowMacroDescription(live);
    WatchDownloadedFile();
}

// The description is renewed after a command empties it (and forgets which
// macro it showed), from the first reply that arrives after that, and whenever a reply tells of
// another macro than the one shown: another program may download to the
// same controller.
void MainFrame::ShowMacroDescription(const Zarvo* live) {
    if (!live) {
        ShowLabel(macroDescription, wxEmptyString);
        shownMacro_.reset();
        return;
    }
    const std::pair<std::uint32_t, std::uint16_t> macro{live->macroTime, live->macroWords};
    // Known from what was shown last: reading the label back copied its text on every tick.
    if (shownMacro_ == macro) return;
    ShowLabel(macroDescription, live->deviceMacroText);
    // An emptied description waits for the next reply, which describes the macro afresh.
    if (live->deviceMacroText.empty()) shownMacro_.reset();
    else shownMacro_ = macro;
}

// The boxes exist once the Output page was shown; until then the values
// shown are only remembered. While the page is hidden its boxes wait, and
// catch up when it shows: writing a text box lays out its text, which was
// most of what the window of a running macro cost.
void MainFrame::ShowValues(const Zarvo& controller) {
    const bool typedInto = valueBoxTyped_;
    valueBoxTyped_ = false;
    for (int i = 0; i < 8; ++i) {
        if (ValueChanged(shownRegisterBits_[i], BitsOf(controller.debugRegisters[i]), typedInto))
            staleBoxes_ |= RegisterBox(i);
        if (ValueChanged(shownFloatBits_[i], BitsOf(controller.debugFloats[i]), typedInto)) staleBoxes_ |= FloatBox(i);
    }
    if (notebook->GetCurrentPage() == outputPage) RenewValueBoxes();
}

void MainFrame::RenewValueBoxes() {
    // Boxes not made yet are made with the values shown.
    if (registerBoxes[0]) {
        for (int i = 0; i < 8; ++i) {
            if (staleBoxes_ & RegisterBox(i)) ShowValue(registerBoxes[i], RegisterText(i));
            if (staleBoxes_ & FloatBox(i)) ShowValue(floatBoxes[i], FloatText(i));
        }
    }
    staleBoxes_ = 0;
}

wxString MainFrame::RegisterText(int index) const {
    return wxString::Format("%d", FromBits<std::int32_t>(shownRegisterBits_[index]));
}

wxString MainFrame::FloatText(int index) const {
    return wxString::Format("%g", static_cast<double>(FromBits<float>(shownFloatBits_[index])));
}

void MainFrame::PlotValues(const Zarvo& controller) {
    std::array<std::int32_t, 8> registers;
    std::array<float, 8> floats;
    std::copy(std::begin(controller.debugRegisters), std::end(controller.debugRegisters), registers.begin());
    std::copy(std::begin(controller.debugFloats), std::end(controller.debugFloats), floats.begin());
    plotPage->AddSample(std::chrono::steady_clock::now(), registers, floats);
}

void MainFrame::RenewMacroDescription() {
    macroDescription->SetLabel(wxEmptyString);
    shownMacro_.reset();
    // What the controller said before now is not shown.
    if (currentController) currentController->deviceMacroText.clear();
}
