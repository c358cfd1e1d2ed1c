#pragma once
// Helpers for tests that drive real windows: wxWidgets' dialog testing with
// failures reported to the test, and event pumping for timer ticks.

#include <functional>

#include <gtest/gtest.h>
#include <wx/string.h>

class GtestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GtestModalHook
#include <wx/testing.h>

class GtestModalHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_str(); }
    // A dialog nobody expected is reported, then cancelled instead of shown.
    int Enter(wxDialog* dialog) override {
        const int answer = wxTestingModalHook::Enter(dialog);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }
};

// Runs the event loop (timers, idle, posted calls) for the given time.
void PumpEvents(int milliseconds);
// Runs the event loop until the condition holds or the time-out passes; whether it held.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 5000);
