#include "support/gui_testing.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

void PumpEvents(int milliseconds) {
    // An active loop of our own, dispatched by hand, so timers, posted calls
    // and idle handlers run as they would under the program's main loop.
    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);
    const wxStopWatch elapsed;
    do {
        while (loop.Pending()) loop.Dispatch();
        wxTheApp->ProcessPendingEvents();
        loop.ProcessIdle();
        wxMilliSleep(2);
    } while (elapsed.Time() < milliseconds);
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
    for (int waited = 0; !condition(); waited += 20) {
        if (waited >= timeoutMilliseconds) return false;
        PumpEvents(20);
    }
    return true;
}
