#include "support/gui_device_list_driver.h"

#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>

namespace {

constexpr long StepTimeoutMilliseconds = 5000;

// Each turn comes from a timer: the event loop waits for it as for any
// input, so that keys and clicks from the X server are handled between turns
// (turns queued one after the other would leave them waiting).
struct Script : wxTimer {
    std::vector<DeviceListStep> steps;
    std::size_t next = 0;
    wxStopWatch sinceStepBegan;
    std::shared_ptr<Script> waiting;  // the script itself, while its next turn is due

    void Notify() override;
    void Turn(const std::shared_ptr<Script>& script);
};

void RunNextStep(const std::shared_ptr<Script>& script) {
    script->waiting = script;
    script->StartOnce(5);
}

DeviceListFrame* ModalDeviceList() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* deviceList = dynamic_cast<DeviceListFrame*>(window); deviceList && deviceList->IsModal())
            return deviceList;
    return nullptr;
}

bool TimedOut(const Script& script) { return script.sinceStepBegan.Time() > StepTimeoutMilliseconds; }

void Script::Notify() {
    const std::shared_ptr<Script> script = std::move(waiting);
    Turn(script);
    // A script that is over goes once its timer's handler has returned.
    if (!waiting) wxTheApp->CallAfter([script] {});
}

void Script::Turn(const std::shared_ptr<Script>& script) {
    const bool stepsLeft = script->next < script->steps.size();
    DeviceListFrame* window = ModalDeviceList();
    if (!window) {
        // Not open yet, or closed as the last step meant it to.
        if (script->next == 0 && !TimedOut(*script)) RunNextStep(script);
        else if (stepsLeft) ADD_FAILURE() << "the device list window is not open for step " << script->next + 1;
        return;
    }
    if (stepsLeft && script->steps[script->next](*window)) {
        ++script->next;
        script->sinceStepBegan.Start();
        if (!window->IsModal()) return;
    } else if (TimedOut(*script)) {
        if (stepsLeft) ADD_FAILURE() << "step " << script->next + 1 << " of the device list window never completed";
        else ADD_FAILURE() << "the device list window is still open after the last step";
        window->EndModal(wxID_ABORT);
        return;
    }
    RunNextStep(script);
}

}  // namespace

void WhenDeviceListOpens(std::vector<DeviceListStep> steps) {
    auto script = std::make_shared<Script>();
    script->steps = std::move(steps);
    RunNextStep(script);
}
