// The status monitor in the real window, fed by a simulated controller on
// loopback through a connected controller object: the indicators, the Run
// label, the macro description and the sixteen value boxes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/indicator_colours.h"
#include "app/plot_page.h"
#include "controller/connect_controller.h"
#include "link/protocol.h"
#include "controller/zarvo.h"
#include "sim_server.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/peer_socket.h"
#include "transfer/status_reply.h"

namespace {

// The tests drive the real main window against a simulator in the same process: they change the
// simulator's state under its lock, pump the window's events until the change shows, then check
// the widgets. The fixture starts the simulator but leaves it unconnected, so that a test can
// prepare macros and debug values before the first reply, or never connect at all. Where a widget
// cannot tell that a reply has come, the Plot page's sample history does.
constexpr int SilenceTimeoutMs = 15000;  // fifty silent ticks and then some

class StatusMonitorTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        SimOptions options;
        options.bindAddress = "127.0.0.1";
        simulator = std::make_unique<SimServer>(options);
        std::string error;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // without a simulator.
        ASSERT_TRUE(simulator->Start(error)) << error;
    }
    void TearDown() override {
        // The window goes first, while the simulator can still answer it. The reset after it does
        // nothing when a test has already dropped the simulator itself.
        MainFrameFixture::TearDown();
        simulator.reset();
    }
    // Connects the window to the simulator, as choosing it in the device list does.
    void Connect() {
        ASSERT_TRUE(ConnectController(frame->Seam(), "127.0.0.1", "127.0.0.1").Done());
    }
    // Stores a macro of that many zero words, two bytes each: 1200 words are described as 2400
    // bytes. Zero words stand for a controller that holds no macro.
    void StoreMacro(std::size_t words, bool autorun, std::uint32_t fileTime = 1700000000) {
        simulator->Locked([&](ControllerSimulator& controller) {
            StoredMacro macro;
            macro.words.assign(words, 0);
            macro.fileTime = fileTime;
            macro.autorun = autorun;
            controller.Store(macro);
        });
    }
    // The start message goes straight to the simulator, so the window can learn of the run only
    // from what the controller reports.
    void StartStoredMacro() {
        simulator->Locked([](ControllerSimulator& controller) { controller.Handle(Message(StartMacro)); });
    }
    std::array<wxColour, 3> Indicators() const {
        return {frame->enabledIndicator->GetBackgroundColour(), frame->autorunIndicator->GetBackgroundColour(),
                frame->runningIndicator->GetBackgroundColour()};
    }
    // Neutral is not the same as red: a connected controller without a macro turns all three
    // indicators red, so this tells "no controller" from "no macro".
    bool LooksNeutral() const {
        for (const wxColour& colour : Indicators())
            if (colour != IndicatorNeutral()) return false;
        return frame->runButton->GetLabel() == "Run" && frame->macroDescription->GetLabel().empty();
    }

    std::unique_ptr<SimServer> simulator;
};

TEST_F(StatusMonitorTest, WithoutAControllerEverythingLooksNeutral) {
    ShowOutputPage();
    // Nothing is expected to change, so there is no condition to wait for; the test just gives the
    // monitor time to do something wrong.
    PumpEvents(350);
    EXPECT_TRUE(LooksNeutral());
    EXPECT_EQ(frame->registerBoxes[0]->GetValue(), "0");
    EXPECT_EQ(frame->floatBoxes[0]->GetValue(), "0");
}

// A state of the controller's macro and what the window shows for it; running is set only together
// with stored.
struct IndicatorCase {
    const char* name;
    bool stored, autorun, running;
    wxColour enabledColour, autorunColour, runningColour;
    const char* runLabel;
};

TEST_F(StatusMonitorTest, IndicatorsAndRunLabelFollowTheFlags) {
    const wxColour green = IndicatorGreen(), red = IndicatorRed();
    const IndicatorCase cases[] = {
        {"no macro", false, false, false, red, red, red, "Run"},
        {"stored with autorun", true, true, false, green, green, red, "Run"},
        {"running without autorun", true, false, true, green, red, green, "Stop"},
    };
    Connect();
    // The rows share one connection, and each starts from the window the row before it left.
    // Neighbouring rows must differ in their colours, or the wait below would succeed on the old
    // state.
    for (const IndicatorCase& indicatorCase : cases) {
        SCOPED_TRACE(indicatorCase.name);
        StoreMacro(indicatorCase.stored ? 64 : 0, indicatorCase.autorun);
        if (indicatorCase.running) StartStoredMacro();
        const std::array<wxColour, 3> expected = {indicatorCase.enabledColour, indicatorCase.autorunColour,
                                                  indicatorCase.runningColour};
        EXPECT_TRUE(PumpUntil([&] { return Indicators() == expected; }));
        // Checked without a wait of its own, so the label has to change in the same update as the
        // indicators.
        EXPECT_EQ(frame->runButton->GetLabel(), indicatorCase.runLabel);
    }
}

TEST_F(StatusMonitorTest, ValueBoxesShowTheDebugValuesWithoutTextEvents) {
    simulator->Locked([](ControllerSimulator& controller) {
        DebugValues& debug = controller.Debug();
        // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an
        // int literal.
        debug.registers = {-1, 0, 42, 2147483647, -2147483647 - 1, 7, 100000, -300};
        debug.floats = {0.5f, 3.14159265f, 1e20f, 1.5e-7f, -2.0f, 0.0f, 123456789.0f, 0.0001f};
    });
    ShowOutputPage();
    int textEvents = 0;
    // Text events climb from a box to its frame, so one handler here counts them for the boxes
    // with this id. It is bound before connecting so that the very first write counts too.
    frame->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++textEvents; }, MainFrame::ID_VALUEBOX);
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return frame->registerBoxes[0]->GetValue() == "-1"; }));
    const char* registers[8] = {"-1", "0", "42", "2147483647", "-2147483648", "7", "100000", "-300"};
    // Six significant digits, with an exponent where the number is very large or small: 123456789
    // becomes 1.23457e+08 and 1.5e-7 gets an exponent, while 0.0001 is still written out.
    const char* floats[8] = {"0.5", "3.14159", "1e+20", "1.5e-07", "-2", "0", "1.23457e+08", "0.0001"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(frame->registerBoxes[i]->GetValue(), registers[i]) << "register " << i;
        EXPECT_EQ(frame->floatBoxes[i]->GetValue(), floats[i]) << "float " << i;
    }
    EXPECT_EQ(textEvents, 0) << "the monitor writes the boxes without text events";
}

TEST_F(StatusMonitorTest, TicksLeaveWhatDidNotChangeAlone) {
    simulator->Locked([](ControllerSimulator& controller) { controller.Debug().registers[3] = 123456; });
    StoreMacro(64, false);
    ShowOutputPage();
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return frame->registerBoxes[3]->GetValue() == "123456"; }));
    // A value box rewritten on every tick would lose the user's selection.
    frame->registerBoxes[3]->SetSelection(1, 4);
    PumpEvents(400);
    long from = 0, to = 0;
    frame->registerBoxes[3]->GetSelection(&from, &to);
    EXPECT_EQ(1, from);
    EXPECT_EQ(4, to);

    simulator->Locked([](ControllerSimulator& controller) { controller.Debug().registers[3] = 7; });
    EXPECT_TRUE(PumpUntil([&] { return frame->registerBoxes[3]->GetValue() == "7"; })) << "a change still shows";

    // What the user types over a value that does not change gives way to the value.
    frame->registerBoxes[3]->WriteText("99");
    frame->floatBoxes[0]->WriteText("x");
    // Neither value changes at the controller here, so comparing a reply only with the one before
    // it would leave the typed text standing; what the box holds has to count as well.
    EXPECT_TRUE(PumpUntil([&] {
        return frame->registerBoxes[3]->GetValue() == "7" && frame->floatBoxes[0]->GetValue() == "0";
    })) << frame->registerBoxes[3]->GetValue() << " " << frame->floatBoxes[0]->GetValue();
}

// Writing a text box lays out its text: the boxes of a hidden page wait, and
// show the values that changed meanwhile once the page is shown again.
TEST_F(StatusMonitorTest, HiddenValueBoxesCatchUpWhenTheirPageShows) {
    // Showing the page once creates its boxes; without that there would be nothing to read after
    // the switch away from it.
    ShowOutputPage();
    Connect();
    frame->notebook->SetSelection(0);
    simulator->Locked([](ControllerSimulator& controller) { controller.Debug().registers[5] = 4321; });
    // The history takes samples while the page is hidden, so it proves that 4321 reached the
    // window before the box is checked for still showing 0.
    ASSERT_TRUE(PumpUntil([&] {
        const auto& samples = frame->plotPage->history.Samples();
        return !samples.empty() && samples.back().registers[5] == 4321;
    }));
    EXPECT_EQ(frame->registerBoxes[5]->GetValue(), "0") << "a box of the hidden page was written";

    frame->notebook->SetSelection(1);
    // No events are pumped in between: the page change itself has to bring the boxes up to date.
    EXPECT_EQ(frame->registerBoxes[5]->GetValue(), "4321");
    EXPECT_EQ(frame->registerBoxes[4]->GetValue(), "0");
}

TEST_F(StatusMonitorTest, DescriptionFollowsTheMacroTheControllerHolds) {
    StoreMacro(1200, false);
    Connect();
    ASSERT_TRUE(
        PumpUntil([&] { return frame->macroDescription->GetLabel().StartsWith("Device Macro:\n2400 Bytes\n"); }));

    // Another program downloads to the same controller: another size, then
    // the same size stored an hour later.
    const struct {
        std::size_t words;
        // The second download differs from the first only in its time, so a monitor that watched
        // the size alone would keep the old description.
        std::uint32_t fileTime;
    } downloads[] = {{10, 1700000000}, {10, 1700003600}};
    for (const auto& download : downloads) {
        StoreMacro(download.words, false, download.fileTime);
        // The expected text comes from the application's own function, so this checks when the
        // description is renewed, not how it is worded.
        const wxString described = DescribeDeviceMacro(download.fileTime, static_cast<std::uint16_t>(download.words));
        EXPECT_TRUE(PumpUntil([&] { return frame->macroDescription->GetLabel() == described; }))
            << "still " << frame->macroDescription->GetLabel();
    }

    frame->RenewMacroDescription();  // what Connect, Verify and Download do
    EXPECT_TRUE(PumpUntil([&] { return frame->macroDescription->GetLabel() == currentController->deviceMacroText; }));
}

TEST_F(StatusMonitorTest, RunningMacroTalksIntoTheOutputPane) {
    StoreMacro(64, false);
    StartStoredMacro();
    Connect();
    ShowOutputPage();
    EXPECT_TRUE(PumpUntil([&] { return frame->outputText->GetValue().Contains("Macro running 1 s\n"); }));
    EXPECT_NE(frame->registerBoxes[0]->GetValue(), "0") << "register 0 counts while the macro runs";
}

TEST_F(StatusMonitorTest, OutputPageShowsFirstWhatCameWhileItWasNeverShown) {
    simulator->Locked([](ControllerSimulator& controller) { controller.Debug().floats[4] = 0.5f; });
    StoreMacro(64, false);
    StartStoredMacro();
    Connect();
    // Twenty ticks: the macro's first message has come, and register 0 has counted.
    ASSERT_TRUE(PumpUntil([&] { return frame->plotPage->history.Samples().size() >= 20; }));
    EXPECT_FALSE(frame->outputText) << "a page never shown has no controls";
    EXPECT_FALSE(frame->registerBoxes[0]);

    ShowOutputPage();
    // Fatal on failure, because the lines below dereference the control.
    ASSERT_TRUE(frame->outputText);
    // Only the start is compared, since the macro may have sent further messages by now.
    EXPECT_TRUE(frame->outputText->GetValue().StartsWith("Macro running 1 s\n")) << frame->outputText->GetValue();
    EXPECT_EQ(frame->outputText->GetInsertionPoint(), frame->outputText->GetLastPosition()) << "at the end";
    EXPECT_NE(frame->registerBoxes[0]->GetValue(), "0");
    EXPECT_EQ(frame->floatBoxes[4]->GetValue(), "0.5");
}

TEST_F(StatusMonitorTest, SilentControllerTurnsNeutralAndKeepsItsLastValues) {
    simulator->Locked([](ControllerSimulator& controller) {
        // Neither value is zero, so boxes that were cleared on silence would be noticed.
        controller.Debug().registers[2] = -1;
        controller.Debug().floats[4] = 0.5f;
    });
    StoreMacro(64, true);
    StartStoredMacro();
    ShowOutputPage();
    Connect();
    // The window must first have left the neutral look, or the wait for it after the simulator
    // stops would succeed at once.
    ASSERT_TRUE(PumpUntil([&] { return frame->runButton->GetLabel() == "Stop"; }));
    ASSERT_TRUE(PumpUntil([&] { return frame->registerBoxes[2]->GetValue() == "-1"; }));

    simulator.reset();  // the controller falls silent
    ASSERT_TRUE(PumpUntil([&] { return LooksNeutral(); }, SilenceTimeoutMs));
    EXPECT_EQ(frame->registerBoxes[2]->GetValue(), "-1");
    EXPECT_EQ(frame->floatBoxes[4]->GetValue(), "0.5");
    // More ticks pass without a reply; the look must not flicker back to the last known state.
    PumpEvents(250);
    EXPECT_TRUE(LooksNeutral()) << "and stays so, tick after tick";
}

}  // namespace
