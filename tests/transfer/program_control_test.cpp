// Run and Autorun: the request each sends, decided by the flags of the last
// status reply, which the requests themselves leave alone.
#include <gtest/gtest.h>

#include "link/protocol.h"
#include "program_control_fixture.h"

namespace {

using ProgramControlTest = ProgramControlFixture;

TEST_F(ProgramControlTest, RunStartsAStoppedMacroAndStopsARunningOne) {
    const struct {
        bool running;
        std::uint32_t request;
    } cases[] = {{false, StartMacro}, {true, StopMacro}};
    for (const auto& runCase : cases) {
        SCOPED_TRACE(runCase.running ? "running" : "stopped");
        controller->macroRunning = runCase.running;
        controller->ToggleRun();
        EXPECT_EQ(peer.Receive(), Message(runCase.request));
        EXPECT_EQ(controller->macroRunning, runCase.running) << "only a status reply changes the flag";
    }
}

TEST_F(ProgramControlTest, AutorunSendsTheOppositeSetting) {
    const struct {
        bool autorun;
        std::uint8_t setting;
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& autorunCase : cases) {
        SCOPED_TRACE(autorunCase.autorun ? "autorun on" : "autorun off");
        controller->macroAutorun = autorunCase.autorun;
        controller->ToggleAutorun();
        Bytes expected = Message(SetAutorun, 0, 32);
        expected[24] = autorunCase.setting;
        EXPECT_EQ(peer.Receive(), expected);
        EXPECT_EQ(controller->macroAutorun, autorunCase.autorun) << "only a status reply changes the flag";
    }
}

TEST_F(ProgramControlTest, ASecondClickBeforeTheNextStatusReplySendsTheSameRequest) {
    controller->ToggleRun();
    controller->ToggleRun();
    EXPECT_EQ(peer.Drain(), (std::vector<Bytes>{Message(StartMacro), Message(StartMacro)}));
}

}  // namespace
