// The adapter table the scan reads, from a namespace of the test's own with
// interfaces made for the purpose: aliases, secondary addresses and an
// interface that is down.
#include <gtest/gtest.h>

#include "link/adapter_table.h"
#include "link/device_socket.h"
#include "platform/ipv4_text.h"
#include "support/network_lab.h"

namespace {

struct Entry {
    std::string address;
    std::string mask;
    bool operator==(const Entry& other) const { return address == other.address && mask == other.mask; }
};

std::ostream& operator<<(std::ostream& out, const Entry& entry) { return out << entry.address << "/" << entry.mask; }

std::vector<Entry> AdapterTable() {
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    const int count = ListAdapters(addresses, masks);
    std::vector<Entry> table;
    for (int i = 0; i < count; ++i)
        table.push_back({platform::FormatIpv4(addresses[i]), platform::FormatIpv4(masks[i])});
    return table;
}

class AdapterListTest : public testing::Test {
protected:
    void SetUp() override {
        if (!lab.Problem().empty()) GTEST_SKIP() << lab.Problem();
    }

    // A veth pair whose far end stays unused: an interface we can address freely.
    bool Interface(const std::string& name) { return Ip({"link", "add", name, "type", "veth", "peer", "name", name + "p"}); }
    bool Ip(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{"ip"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::string output;
        const bool done = RunProgram(command, &output);
        EXPECT_TRUE(done) << output;
        return done;
    }

    NetworkLab lab;
};

TEST_F(AdapterListTest, TakesTheFirstAddressOfEveryInterfaceThatIsUp) {
    if (!Interface("za")) GTEST_SKIP() << "veth interfaces cannot be made here";
    // Two subnets and an alias with a label of its own: only 10.1.0.1 counts.
    ASSERT_TRUE(Ip({"addr", "add", "10.1.0.1/24", "dev", "za"}));
    ASSERT_TRUE(Ip({"addr", "add", "10.2.0.1/16", "dev", "za"}));
    ASSERT_TRUE(Ip({"addr", "add", "10.1.0.5/24", "dev", "za", "label", "za:1"}));
    ASSERT_TRUE(Ip({"link", "set", "za", "up"}));
    // Down: no entry.
    ASSERT_TRUE(Interface("zb"));
    ASSERT_TRUE(Ip({"addr", "add", "10.3.0.1/24", "dev", "zb"}));
    // Whose first address is an alias: it stands for the interface.
    ASSERT_TRUE(Interface("zc"));
    ASSERT_TRUE(Ip({"addr", "add", "10.4.0.1/25", "dev", "zc", "label", "zc:9"}));
    ASSERT_TRUE(Ip({"addr", "add", "10.5.0.1/24", "dev", "zc"}));
    ASSERT_TRUE(Ip({"link", "set", "zc", "up"}));

    EXPECT_EQ(AdapterTable(), (std::vector<Entry>{{"127.0.0.1", "255.0.0.0"},
                                                  {"10.1.0.1", "255.255.255.0"},
                                                  {"10.4.0.1", "255.255.255.128"}}));
    SilentWindow window;
    DeviceSocket socket(window);
    ASSERT_TRUE(socket.Open("10.4.0.1"));
    EXPECT_EQ(socket.BroadcastAddress(), "10.4.0.127");
}

}  // namespace
