#include "support/gui_testing.h"

#include <cstdlib>
#include <string>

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

void PressKeys(const wxString& windowTitle, const std::string& keys) {
    std::string pattern;
    for (const char c : std::string(windowTitle.utf8_str())) {
        if (std::string("().[]*+?^$|\\{}").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    // --all: the window of this program with the title; alone, xdotool takes
    // a window that meets either condition, the program's first window.
    const std::string command = "w=$(timeout 10 xdotool search --sync --all --onlyvisible --pid " +
                                std::to_string(wxGetProcessId()) + " --name '^" + pattern +
                                "$' | head -1) && xdotool windowfocus --sync $w && xdotool key --clearmodifiers " + keys;
    EXPECT_EQ(0, std::system(command.c_str())) << command;
}

void ClickAt(const wxWindow& window, const wxPoint& point, int clicks, const std::string& heldKey) {
    const wxPoint screen = window.ClientToScreen(point);
    const std::string click = "click --repeat " + std::to_string(clicks) + " --delay 80 1";
    // A move with --sync waits for the pointer to move: none where it stands already.
    const std::string move = wxGetMousePosition() == screen ? std::string()
                                                            : "mousemove --sync " + std::to_string(screen.x) + " " +
                                                                  std::to_string(screen.y) + " ";
    const std::string command =
        "xdotool " + move + (heldKey.empty() ? click : "keydown " + heldKey + " " + click + " keyup " + heldKey);
    EXPECT_EQ(0, std::system(command.c_str())) << command;
}
