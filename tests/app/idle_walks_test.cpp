// The main window's idle pass in the real window: after a status tick that
// nothing else came with, its controls are not walked, and the Build page
// gets its idle time only while its work waits for time to pass; whatever
// leaves work for the walk brings it back.
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/thread.h>
#include <wx/richtext/richtextctrl.h>

#include "app/main_frame.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"

namespace {

// A control that counts the walks that reach it.
class WalkProbe : public wxWindow {
public:
    explicit WalkProbe(wxWindow* parent) : wxWindow(parent, wxID_ANY) {}
    void OnInternalIdle() override {
        ++walks;
        wxWindow::OnInternalIdle();
    }
    int walks = 0;
};

class IdleWalksTest : public MainFrameFixture {
protected:
    void SetUp() override {
#ifndef __WXGTK__
        GTEST_SKIP() << "other toolkits run the idle pass without a wake-up, and walk on every pass";
#endif
        MainFrameFixture::SetUp();
        // Deep in the window, as the controls of a page are.
        probe = new WalkProbe(frame->outputPage);
        frame->Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
            ++ticks;
            event.Skip();
        });
        frame->buildReport->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
            ++buildPageIdleEvents;
            event.Skip();
        });
        PumpEvents(300);  // the walks that making and showing the window asked for
    }

    // Walks that reached the probe while the events of the next milliseconds ran.
    int WalksWithin(int milliseconds) {
        const int before = probe->walks;
        PumpEvents(milliseconds);
        return probe->walks - before;
    }

    WalkProbe* probe = nullptr;
    int ticks = 0;
    int buildPageIdleEvents = 0;
};

TEST_F(IdleWalksTest, StatusTicksAloneWalkNoControlAndSendTheBuildPageNothing) {
    const int ticksBefore = ticks;
    const int idleEventsBefore = buildPageIdleEvents;
    EXPECT_EQ(WalksWithin(700), 0);
    EXPECT_GE(ticks - ticksBefore, 5);
    EXPECT_EQ(buildPageIdleEvents, idleEventsBefore);
}

TEST_F(IdleWalksTest, ALongBuildLogIsLaidOutAgainAfterAResizeThoughOnlyTicksFollow) {
    wxRichTextCtrl& pane = *frame->buildReport;
    pane.SetDelayedLayoutThreshold(100);  // the toolkit's is 20000 characters
    pane.WriteText(wxString('x', 1000));
    PumpEvents(200);
    pane.SetSize(pane.GetSize() - wxSize(40, 40));
    ASSERT_TRUE(PumpUntil([&] { return pane.GetFullLayoutRequired(); }, 1000)) << "the resize asked for no delayed layout";
    EXPECT_TRUE(PumpUntil([&] { return !pane.GetFullLayoutRequired(); }, 2000));
}

struct WakeUpCase {
    const char* name;
    std::function<void(MainFrame&)> cause;
};

TEST_F(IdleWalksTest, WhateverLeavesWorkForTheWalkBringsItBackOnce) {
    const WakeUpCase cases[] = {
        {"a posted call", [](MainFrame& window) { window.CallAfter([] {}); }},
        {"a button disabled and enabled",
         [](MainFrame& window) {
             window.verifyButton->Disable();
             window.verifyButton->Enable();
         }},
        {"a control added", [](MainFrame& window) { new wxButton(window.outputPage, wxID_ANY, "added"); }},
        {"an event queued from another thread",
         [](MainFrame& window) {
             std::thread([&window] { window.GetEventHandler()->QueueEvent(new wxThreadEvent); }).join();
         }},
        {"a key pressed", [](MainFrame& window) { PressKeys(window.GetTitle(), "Tab"); }},
    };
    for (const WakeUpCase& wakeUp : cases) {
        SCOPED_TRACE(wakeUp.name);
        wakeUp.cause(*frame);
        EXPECT_GE(WalksWithin(150), 1);
        PumpEvents(200);  // what the cause itself set going
        EXPECT_EQ(WalksWithin(500), 0) << "the ticks that followed walked again";
    }
}

}  // namespace
