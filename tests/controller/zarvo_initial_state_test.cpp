// A new controller object, before the device list fills it in and before
// any status reply: no socket, no address, nothing known, zeros.
#include <gtest/gtest.h>

#include "controller/zarvo.h"

namespace {

TEST(ZarvoInitialState, KnowsNothingBeforeItIsChosenAndPolled) {
    SilentWindow window;
    const Zarvo controller(window);
    EXPECT_EQ(controller.deviceSocket, nullptr);
    EXPECT_EQ(controller.ipAddress, 0u);
    EXPECT_FALSE(controller.online || controller.macroRunning || controller.macroAutorun || controller.macroEnabled);
    EXPECT_EQ(controller.hardware, "");
    EXPECT_EQ(controller.serialNumber, "");
    EXPECT_EQ(controller.deviceMacroText, "");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(controller.debugRegisters[i], 0);
        EXPECT_EQ(controller.debugFloats[i], 0.0f);
    }
    EXPECT_EQ(controller.missedPolls, 0);
}

// Two entries, the first selecting every kind of macro file at once.
TEST(ZarvoInitialState, OffersMacroFilesTogetherAndThenAllFiles) {
    SilentWindow window;
    EXPECT_EQ(Zarvo(window).fileWildcard, "Zarvo Macro|*.bas;*.c;*.hnc|All Files (*.*)|*.*||");
}

}  // namespace
