// The adapter table built from the system's adapter list, and the broadcast
// address worked out from it.
#include <gtest/gtest.h>

#include "link/adapter_table.h"
#include "platform/ipv4_text.h"
#include "support/system_traits.h"

namespace {

using platform::ParseIpv4;
using platform::SystemAdapter;

SystemAdapter Adapter(std::vector<std::pair<const char*, const char*>> addresses) {
    SystemAdapter adapter{"eth", {}};
    for (const auto& [address, mask] : addresses) adapter.addresses.push_back({ParseIpv4(address), ParseIpv4(mask)});
    return adapter;
}

struct Table {
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    int count;
    explicit Table(const std::vector<SystemAdapter>& system) { count = FillAdapterTable(system, addresses, masks); }
    std::string Broadcast(const char* adapter) const {
        return platform::FormatIpv4(BroadcastAddressFor(ParseIpv4(adapter), addresses, masks, count));
    }
};

TEST(AdapterTable, KeepsTheSystemsOrderAndTakesOnlyEachAdaptersFirstAddress) {
    const Table table({Adapter({{"192.168.1.20", "255.255.255.0"}, {"10.9.0.1", "255.0.0.0"}}),
                       Adapter({{"172.16.5.4", "255.255.0.0"}})});
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.addresses[0], ParseIpv4("192.168.1.20"));
    EXPECT_EQ(table.masks[0], ParseIpv4("255.255.255.0"));
    EXPECT_EQ(table.addresses[1], ParseIpv4("172.16.5.4"));
    EXPECT_EQ(table.Broadcast("192.168.1.20"), "192.168.1.255");
    EXPECT_EQ(table.Broadcast("172.16.5.4"), "172.16.255.255");
    EXPECT_EQ(table.Broadcast("10.9.0.1"), "0.0.0.0") << "a second address of an adapter is never used";
}

TEST(AdapterTable, SkipsAdaptersWithoutAnAddress) {
    SystemAdapter unplugged{"wlan", {}};
    const Table table({Adapter({{"0.0.0.0", "0.0.0.0"}}), unplugged, Adapter({{"10.1.2.3", "255.255.255.0"}})});
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(table.addresses[0], ParseIpv4("10.1.2.3"));
}

TEST(AdapterTable, HoldsTenAdaptersAtMost) {
    std::vector<SystemAdapter> system;
    for (int i = 1; i <= 12; ++i) {
        const std::string address = "10.0." + std::to_string(i) + ".1";
        system.push_back(Adapter({{address.c_str(), "255.255.255.0"}}));
    }
    const Table table(system);
    ASSERT_EQ(table.count, MaxAdapters);
    EXPECT_EQ(table.addresses[9], ParseIpv4("10.0.10.1"));
    EXPECT_EQ(table.Broadcast("10.0.11.1"), "0.0.0.0");
    // The ones left out are named, in the system's order; an adapter without
    // an address was never going to be scanned and is not among them.
    system.insert(system.begin(), Adapter({{"0.0.0.0", "0.0.0.0"}}));
    EXPECT_EQ(AdaptersBeyondTable(system), (std::vector<std::uint32_t>{ParseIpv4("10.0.11.1"), ParseIpv4("10.0.12.1")}));
    system.resize(11);
    EXPECT_TRUE(AdaptersBeyondTable(system).empty());
}

TEST(AdapterTable, TheLaterOfTwoEqualEntriesDecidesTheBroadcastAddress) {
    const Table table({Adapter({{"192.168.7.9", "255.255.0.0"}}), Adapter({{"192.168.7.9", "255.255.255.0"}})});
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.Broadcast("192.168.7.9"), "192.168.7.255");
}

TEST(AdapterTable, AnUnknownAdapterHasNoBroadcastAddress) {
    const Table table({Adapter({{"192.168.1.20", "255.255.255.0"}})});
    EXPECT_EQ(table.Broadcast("192.168.1.21"), "0.0.0.0");
    const Table empty({});
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.Broadcast("192.168.1.20"), "0.0.0.0");
}

TEST(AdapterTable, TheSystemListHoldsLoopbackWithItsMask) {
    ZARVO_SKIP_WITHOUT_LOOPBACK_ADAPTER();
    // Tests run in a network namespace that holds only loopback, which is up.
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    const int count = ListAdapters(addresses, masks);
    ASSERT_GE(count, 1);
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (addresses[i] == ParseIpv4("127.0.0.1")) found = masks[i] == ParseIpv4("255.0.0.0");
    EXPECT_TRUE(found);
}

}  // namespace
