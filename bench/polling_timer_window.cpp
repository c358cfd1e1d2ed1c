// The bare timer window whose tick polls a controller as the loader's status
// monitor does, with the core's own poll: the least that any window watching
// a controller costs. On loopback the status query's send also pays for the
// simulator's receive of it and its wake-up, work a real controller does on
// its own hardware; the loader's CPU beside this window's is what its own
// window adds. Usage: polling_timer_window ADDRESS (the adapter is the same).
#include <wx/log.h>

#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "timer_window.h"

class PollingTimerWindow : public TimerWindow {
    wxString Title() const override { return "Polling timer window"; }
    bool OnInit() override {
        if (argc < 2) {
            wxLogError("usage: polling_timer_window ADDRESS");
            return false;
        }
        const std::string address = argv[1].ToStdString();
        if (!ConnectController(window_, address, address).Done()) return false;
        return TimerWindow::OnInit();
    }
    void Tick() override { currentController->PollStatus(); }

    SilentWindow window_;  // the bare window shows nothing of the core's
};

wxIMPLEMENT_APP(PollingTimerWindow);
