#include "app/idle_walks.h"

#include <algorithm>
#include <utility>

#include <wx/thread.h>

void IdleWalks::WokenUp() {
    if (wxIsMainThread() && std::exchange(tickWakeUpNext_, false)) return;
    owed_ = true;
}

void IdleWalks::StatusTickEnding() { tickWakeUpNext_ = true; }

bool IdleWalks::TakeWalk() {
    // A tick that no wake-up followed (a call, not the timer) leaves no
    // exemption behind for a later wake-up.
    tickWakeUpNext_ = false;
#ifdef __WXGTK__
    return owed_.exchange(false);
#else
    return true;
#endif
}

bool IdleWalks::Pass(wxWindow& window, wxIdleEvent& event, const std::function<bool(wxIdleEvent&)>& walk) {
    bool moreAsked;
    if (TakeWalk()) {
        moreAsked = walk(event);
    } else {
        window.OnInternalIdle();
        moreAsked = SendToAskers(event);
    }
    // A handler that wants more time gets it from the whole walk.
    if (moreAsked) owed_ = true;
    return moreAsked;
}

bool IdleWalks::SendToAskers(wxIdleEvent& event) {
    askers_.erase(std::remove_if(askers_.begin(), askers_.end(), [](const Asker& asker) { return !asker.window; }),
                  askers_.end());
    for (const Asker& asker : askers_) {
        if (!asker.waiting()) continue;
        event.SetEventObject(asker.window);
        asker.window->HandleWindowEvent(event);
    }
    return event.MoreRequested();
}

void IdleWalks::SendIdleEventsTo(wxWindow& window, std::function<bool()> waiting) {
    window.SetExtraStyle(window.GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    askers_.push_back({&window, std::move(waiting)});
}

IdleWalks& MainWindowIdleWalks() {
    static IdleWalks walks;
    return walks;
}

void IdleWalkingApp::WakeUpIdle() {
    MainWindowIdleWalks().WokenUp();
    wxApp::WakeUpIdle();
}
