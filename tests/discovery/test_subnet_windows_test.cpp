// The adapter table and the scan as Windows sees them, under Wine: loopback is
// no adapter there, so the test run gives the namespace a subnet of its own
// (a veth pair) with a zarvo-sim on its far end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "discovery/discover_devices.h"
#include "link/adapter_table.h"
#include "platform/ipv4_text.h"
#include "support/recording_window.h"
#include "support/scoped_environment.h"

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

class TestSubnet : public testing::Test {
protected:
    void SetUp() override {
        near = Environment("ZARVO_TEST_NEAR_ADDRESS");
        far = Environment("ZARVO_TEST_FAR_ADDRESS");
        ASSERT_FALSE(near.empty() || far.empty()) << "run by scripts/windows-test";
    }
    std::string near, far;
};

TEST_F(TestSubnet, TheAdapterTableListsTheSubnetAndNoLoopback) {
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    const int count = ListAdapters(addresses, masks);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        EXPECT_NE("127.0.0.1", platform::FormatIpv4(addresses[i]));
        if (platform::FormatIpv4(addresses[i]) == near) {
            found = true;
            EXPECT_EQ("255.255.255.0", platform::FormatIpv4(masks[i]));
        }
    }
    EXPECT_TRUE(found) << near << " among " << count << " adapters";
}

TEST_F(TestSubnet, TheScanFindsTheSimulatorOnTheFarEnd) {
    RecordingWindow window;
    std::vector<DeviceInfo> found;
    DiscoverDevices(window, [&](DeviceInfo& device) { found.push_back(device); });

    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(far, found[0].texts[IpAddressText]);
    EXPECT_EQ(near, found[0].texts[AdapterIpText]);
    EXPECT_TRUE(window.messages.empty());
}

// Windows counts no dropped datagrams: with a queue small enough that the
// first round may have overflowed, the scan listens again, and a round that
// hears no new controller shows that nothing was lost.
TEST_F(TestSubnet, WithASmallQueueTheScanListensAgainAndLosesNothing) {
    const ScopedEnvironment smallQueue("ZARVO_TEST_SCAN_RCVBUF", "2048");
    RecordingWindow window;
    std::vector<DeviceInfo> found;
    ScanNotes notes;
    DiscoverDevices(window, [&](DeviceInfo& device) { found.push_back(device); }, &notes);

    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(far, found[0].texts[IpAddressText]);
    EXPECT_EQ(0u, notes.lostReplies);
}

}  // namespace
