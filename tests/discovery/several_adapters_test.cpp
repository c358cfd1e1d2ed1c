// The scan across several adapters: veth pairs from the test's own network
// namespace to named namespaces, with a zarvo-sim behind each.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "discovery/discover_devices.h"
#include "link/adapter_table.h"
#include "platform/ipv4_text.h"
#include "support/network_lab.h"
#include "support/recording_window.h"

namespace {

using Row = std::array<std::string, DeviceInfoTextCount>;

class SeveralAdaptersTest : public testing::Test {
protected:
    void SetUp() override {
        if (!lab.Problem().empty()) GTEST_SKIP() << lab.Problem();
    }

    // Builds a named namespace linked to ours; skips where that is not allowed.
    std::string Namespace(const std::string& tag) {
        const std::string name = lab.AddNamespace(tag);
        EXPECT_FALSE(name.empty()) << lab.Problem();
        return name;
    }

    std::vector<Row> Scan() {
        std::vector<Row> rows;
        DiscoverDevices(window, [&](DeviceInfo& device) { rows.push_back(device.texts); });
        return rows;
    }

    // The adapters' addresses, last listed first: the order in which the scan probes them.
    static std::vector<std::string> AdaptersInScanOrder() {
        std::uint32_t addresses[MaxAdapters];
        std::uint32_t masks[MaxAdapters];
        std::vector<std::string> order;
        for (int i = ListAdapters(addresses, masks) - 1; i >= 0; --i)
            order.push_back(platform::FormatIpv4(addresses[i]));
        return order;
    }

    NetworkLab lab;
    RecordingWindow window;
};

TEST_F(SeveralAdaptersTest, RowsComeAdapterByAdapterFromTheLastListed) {
    const std::string first = lab.AddNamespace("first");
    if (first.empty() || !lab.Link("za", "10.77.1.1/24", first, "10.77.1.2/24"))
        GTEST_SKIP() << "network namespaces with veth pairs are not allowed here: " << lab.Problem();
    const std::string second = Namespace("second");
    ASSERT_TRUE(lab.Link("zb", "10.77.2.1/24", second, "10.77.2.2/24")) << lab.Problem();
    ASSERT_TRUE(lab.StartSimulator(first, {"--bind", "10.77.1.2", "--serial", "0xA1"})) << lab.Problem();
    ASSERT_TRUE(lab.StartSimulator(second, {"--bind", "10.77.2.2", "--serial", "0xB2"})) << lab.Problem();
    ASSERT_TRUE(lab.StartSimulator("", {"--bind", "127.0.0.2", "--serial", "0xC3"})) << lab.Problem();

    const std::vector<std::string> adapters = AdaptersInScanOrder();
    ASSERT_EQ(adapters.size(), 3u);
    const std::map<std::string, Row> rowOfAdapter{
        {"10.77.1.1", {"10.77.1.2", "0102", "A1", "0102", "10.77.1.1"}},
        {"10.77.2.1", {"10.77.2.2", "0102", "B2", "0102", "10.77.2.1"}},
        {"127.0.0.1", {"127.0.0.2", "0102", "C3", "0102", "127.0.0.1"}},
    };
    std::vector<Row> expected;
    for (const std::string& adapter : adapters) expected.push_back(rowOfAdapter.at(adapter));
    EXPECT_EQ(Scan(), expected);
    EXPECT_TRUE(window.messages.empty());
}

// Two adapters on one network: the controller answers the broadcast of each.
TEST_F(SeveralAdaptersTest, AControllerReachableThroughTwoAdaptersIsListedTwice) {
    const std::string both = lab.AddNamespace("both");
    if (both.empty() || !lab.LinkToOneSegment({{"zc", "10.77.3.1/24"}, {"zd", "10.77.3.3/24"}}, both, "10.77.3.2/24"))
        GTEST_SKIP() << "network namespaces with veth pairs and bridges are not allowed here: " << lab.Problem();
    // Listening on every address of its namespace, it hears both broadcasts.
    ASSERT_TRUE(lab.StartSimulator(both, {"--bind", "0.0.0.0", "--advertise", "10.77.3.2", "--serial", "0xD4"}))
        << lab.Problem();

    std::vector<Row> expected;
    for (const std::string& adapter : AdaptersInScanOrder())
        if (adapter != "127.0.0.1") expected.push_back({"10.77.3.2", "0102", "D4", "0102", adapter});
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(Scan(), expected);
}

// A controller that answers on an adapter whose subnet does not hold its
// address is not listed there: no command could reach it that way.
TEST_F(SeveralAdaptersTest, AControllerIsListedOnlyOnTheAdapterWhoseSubnetHoldsIt) {
    const std::string both = lab.AddNamespace("apart");
    if (both.empty() || !lab.Link("ze", "10.77.5.1/24", both, "10.77.5.2/24"))
        GTEST_SKIP() << "network namespaces with veth pairs are not allowed here: " << lab.Problem();
    ASSERT_TRUE(lab.Link("zf", "10.77.6.1/24", both, "10.77.6.2/24")) << lab.Problem();
    ASSERT_TRUE(lab.StartSimulator(both, {"--bind", "0.0.0.0", "--advertise", "10.77.5.2", "--serial", "0xD5"}))
        << lab.Problem();
    EXPECT_EQ(Scan(), (std::vector<Row>{{"10.77.5.2", "0102", "D5", "0102", "10.77.5.1"}}));
}

// Twelve adapters: loopback and eleven veth pairs. The table holds ten; the
// two the system lists last are named, not dropped without a word, and a
// controller behind a scanned adapter is still found.
TEST_F(SeveralAdaptersTest, AdaptersBeyondTheTableAreNamedInANotice) {
    const std::string many = lab.AddNamespace("many");
    if (many.empty() || !lab.Link("zm1", "10.78.1.1/24", many, "10.78.1.2/24"))
        GTEST_SKIP() << "network namespaces with veth pairs are not allowed here: " << lab.Problem();
    for (int i = 2; i <= 11; ++i) {
        const std::string subnet = "10.78." + std::to_string(i) + ".";
        ASSERT_TRUE(lab.Link("zm" + std::to_string(i), subnet + "1/24", many, subnet + "2/24")) << lab.Problem();
    }
    ASSERT_TRUE(lab.StartSimulator("", {"--bind", "127.0.0.2", "--serial", "0xE5"})) << lab.Problem();

    std::vector<Row> rows;
    ScanNotes notes;
    EXPECT_TRUE(DiscoverDevices(window, [&](DeviceInfo& device) { rows.push_back(device.texts); }, &notes).Done());
    const std::vector<std::string>& unscanned = notes.unscannedAdapters;
    const std::vector<std::string> scanned = AdaptersInScanOrder();
    ASSERT_EQ(scanned.size(), 10u);
    ASSERT_EQ(unscanned.size(), 2u);
    for (const std::string& adapter : unscanned) {
        EXPECT_EQ(adapter.rfind("10.78.", 0), 0u) << adapter;
        EXPECT_EQ(std::count(scanned.begin(), scanned.end(), adapter), 0) << adapter;
    }
    EXPECT_EQ(UnscannedAdaptersNotice(unscanned),
              "NOTE: The scan covers the first 10 network adapters only; not scanned: " + unscanned[0] + ", " +
                  unscanned[1]);
    if (std::count(scanned.begin(), scanned.end(), "127.0.0.1") == 1) {
        EXPECT_EQ(std::count(rows.begin(), rows.end(), Row{"127.0.0.2", "0102", "E5", "0102", "127.0.0.1"}), 1);
    }
    EXPECT_TRUE(window.messages.empty());
}

}  // namespace
