// The program's status poll and Run button against the simulator served on
// loopback: the flags it reports, the refusal, and the texts of a running macro.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "platform/clock.h"
#include "sim_server.h"
#include "support/recording_window.h"

namespace {

class SimStatusServerTest : public testing::Test {
protected:
    void SetUp() override {
        SimOptions options;
        options.bindAddress = "127.0.0.1";
        server = std::make_unique<SimServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        ASSERT_TRUE(ConnectController(window, "127.0.0.1", "127.0.0.1").Done());
    }
    void TearDown() override {
        currentController.reset();
        server.reset();
    }
    // Polls every 20 ms until the condition holds or about five seconds pass.
    bool PollUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 250; ++i) {
            currentController->PollStatus();
            if (condition()) return true;
            platform::SleepMilliseconds(20);
        }
        return false;
    }

    RecordingWindow window;
    std::unique_ptr<SimServer> server;
};

TEST_F(SimStatusServerTest, RefusesToStartWithoutAMacro) {
    ASSERT_TRUE(PollUntil([] { return currentController->online; }));
    EXPECT_FALSE(currentController->macroEnabled);
    currentController->ToggleRun();
    ASSERT_TRUE(PollUntil([&] { return !window.messages.empty(); }));
    EXPECT_EQ(window.messages.front().text, "Error Starting Program.");
    EXPECT_FALSE(currentController->macroRunning);
}

TEST_F(SimStatusServerTest, RunningMacroReportsItselfAndTalksToThePollingProgram) {
    server->Locked([](ControllerSimulator& simulator) {
        StoredMacro macro;
        macro.words.assign(1200, 0);
        simulator.Store(macro);
    });
    ASSERT_TRUE(PollUntil([] { return currentController->macroEnabled; }));
    EXPECT_TRUE(currentController->deviceMacroText.StartsWith("Device Macro:\n2400 Bytes\n"));
    EXPECT_FALSE(currentController->macroRunning);

    currentController->ToggleRun();
    ASSERT_TRUE(PollUntil([] { return currentController->macroRunning; }));
    ASSERT_TRUE(PollUntil([&] { return window.output.Contains("Macro running 1 s\n"); }));
    EXPECT_GT(currentController->debugRegisters[0], 0);

    currentController->ToggleAutorun();
    ASSERT_TRUE(PollUntil([] { return currentController->macroAutorun; }));
    EXPECT_TRUE(server->Locked([](ControllerSimulator& simulator) { return simulator.Stored().autorun; }));

    currentController->ToggleRun();
    ASSERT_TRUE(PollUntil([] { return !currentController->macroRunning; }));
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(SimStatusServerTest, TheSwitchesWaitForTheStateAndGiveBackTheirOutcome) {
    ASSERT_TRUE(currentController->AwaitStatus().Done());
    const Outcome refused = currentController->SetRunning(true);
    EXPECT_EQ(refused.kind, OutcomeKind::Refused) << "no macro is stored yet";
    EXPECT_EQ(refused.text, "Error Starting Program.");

    server->Locked([](ControllerSimulator& simulator) { simulator.Store(StoredMacro{std::vector<std::uint16_t>(8, 0)}); });
    ASSERT_TRUE(currentController->AwaitStatus([](const ControllerStatus& status) { return status.macroEnabled; }).Done());
    const struct {
        const char* step;
        std::function<Outcome()> run;
        bool running, autorun;
    } steps[] = {
        {"start", [] { return currentController->SetRunning(true); }, true, false},
        {"start again: already running", [] { return currentController->SetRunning(true); }, true, false},
        {"autorun on", [] { return currentController->SetAutorun(true); }, true, true},
        {"stop", [] { return currentController->SetRunning(false); }, false, true},
        {"autorun off", [] { return currentController->SetAutorun(false); }, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        const Outcome switched = step.run();
        EXPECT_TRUE(switched.Done()) << switched.text;
        EXPECT_EQ(currentController->macroRunning, step.running) << "the state a status reply showed";
        EXPECT_EQ(currentController->macroAutorun, step.autorun);
    }

    server.reset();
    const Outcome silent = currentController->SetRunning(true);
    EXPECT_EQ(silent.kind, OutcomeKind::NoResponse);
    EXPECT_EQ(silent.text, "No Response from Device. Please try again");
    EXPECT_EQ(window.messages.size(), 1u) << "only the refusal was a box";
}

}  // namespace
