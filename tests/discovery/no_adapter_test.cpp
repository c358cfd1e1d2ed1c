// A scan where the system lists no usable adapter: a namespace of the test's
// own whose only interface, loopback, is down.
#include <gtest/gtest.h>
#include <wx/defs.h>

#include "discovery/discover_devices.h"
#include "support/network_lab.h"
#include "support/recording_window.h"

namespace {

TEST(DiscoverDevicesWithoutAdapter, TellsTheUserOnceAndFindsNothing) {
    NetworkLab lab;
    if (!lab.Problem().empty()) GTEST_SKIP() << lab.Problem();
    ASSERT_TRUE(RunProgram({"ip", "link", "set", "lo", "down"}));

    RecordingWindow window;
    int found = 0;
    const Outcome scanned = DiscoverDevices(window, [&](DeviceInfo&) { ++found; });
    EXPECT_EQ(scanned.kind, OutcomeKind::NoResponse);
    EXPECT_EQ(scanned.text, "ERROR: Network Adapter could not be found");
    EXPECT_EQ(found, 0);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text, "ERROR: Network Adapter could not be found");
    EXPECT_EQ(window.messages[0].caption, "");
    EXPECT_EQ(window.messages[0].style, wxOK | wxICON_ERROR);
    EXPECT_TRUE(window.messages[0].parented);
}

}  // namespace
