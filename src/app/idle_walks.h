#pragma once
// The toolkit's idle pass walks every control of the main window, and on GTK
// the status timer wakes that pass after each of its ten ticks a second: the
// walk was most of what the idle window cost beyond a bare one. On GTK
// whatever leaves work for the walk wakes the pass itself: a control added,
// removed, enabled or moved in the tab order, an event queued, a message
// logged from a thread, every input, focus and resize event. So the main
// window's controls are walked only after a wake-up other than the status
// tick's; between walks only the window itself gets the pass, and a control
// that asked for idle events while it says it has work that waits for time
// to pass (the Build page's layout of a long text after a resize).
// Other toolkits run the pass when their queue empties, without a wake-up:
// there every pass walks.

#include <atomic>
#include <functional>
#include <vector>

#include <wx/app.h>
#include <wx/weakref.h>
#include <wx/window.h>

class IdleWalks {
public:
    // Each wake-up of the idle pass, from any thread.
    void WokenUp();
    // The status tick returns; the timer's wake-up that follows owes no walk.
    void StatusTickEnding();
    // The main window's idle pass: the whole walk when one is owed, else
    // the window itself and the controls that asked for idle events.
    // walk is the toolkit's own; returns whether a handler asked for
    // another pass.
    bool Pass(wxWindow& window, wxIdleEvent& event, const std::function<bool(wxIdleEvent&)>& walk);
    // The window gets idle events; between walks, while waiting() says so.
    void SendIdleEventsTo(wxWindow& window, std::function<bool()> waiting);

private:
    bool TakeWalk();
    bool SendToAskers(wxIdleEvent& event);

    std::atomic<bool> owed_{true};
    bool tickWakeUpNext_ = false;  // read and written on the main thread only
    struct Asker {
        wxWeakRef<wxWindow> window;
        std::function<bool()> waiting;
    };
    std::vector<Asker> askers_;
};

// The main window's idle walks.
IdleWalks& MainWindowIdleWalks();

// The application object's base: tells the idle walks of every wake-up.
class IdleWalkingApp : public wxApp {
public:
    void WakeUpIdle() override;
};
