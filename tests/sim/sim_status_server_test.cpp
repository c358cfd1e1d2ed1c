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
        ASSERT_TRUE(ConnectController("127.0.0.1", "127.0.0.1"));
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

}  // namespace
