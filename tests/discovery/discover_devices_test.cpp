// The network scan on loopback, the one adapter of the test's namespace
// (127.0.0.1/8, broadcast 127.255.255.255), against simulators and against
// controllers played by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "discovery/discover_devices.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"
#include "support/started_simulator.h"
#include "support/discover_answerer.h"
#include "support/recording_window.h"
#include "support/scoped_environment.h"
#include "support/case_names.h"
#include "support/system_traits.h"

namespace {

using Row = std::array<std::string, DeviceInfoTextCount>;

class DiscoverDevicesTest : public testing::Test {
protected:
    void SetUp() override { ZARVO_SKIP_WITHOUT_LOOPBACK_ADAPTER(); }
    // The rows this scan added; a scan with an adapter is done whatever answered.
    int Scan() {
        const std::size_t before = rows.size();
        const Outcome scanned = DiscoverDevices(window, [this](DeviceInfo& device) { rows.push_back(device.texts); });
        EXPECT_TRUE(scanned.Done()) << scanned.text;
        return static_cast<int>(rows.size() - before);
    }

    RecordingWindow window;
    std::vector<Row> rows;
};

TEST_F(DiscoverDevicesTest, ASimulatorBecomesARowWithItsFiveTexts) {
    const auto simulator = StartSimulator("127.0.0.2", 0x0001E240);
    EXPECT_EQ(Scan(), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Row{"127.0.0.2", "0102", "1E240", "0102", "127.0.0.1"}));
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(DiscoverDevicesTest, EverySimulatorOnLoopbackHearsTheOneBroadcast) {
    const auto first = StartSimulator("127.0.0.2", 0xA1);
    const auto second = StartSimulator("127.0.0.3", 0xA2);
    const auto third = StartSimulator("127.0.0.4", 0xA3);
    Scan();
    std::vector<std::string> found;
    for (const Row& row : rows) found.push_back(row[IpAddressText] + " " + row[SerialNumberText]);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"127.0.0.2 A1", "127.0.0.3 A2", "127.0.0.4 A3"}));
}

// A scan that lost nothing is one round: no request follows the three.
TEST_F(DiscoverDevicesTest, TheRequestIsADiscoverToTheSubnetBroadcastFromTheAdapterSentThreeTimes) {
    DiscoverAnswerer controller({}, "127.255.255.255", AnswerPlan{0, 2 * DiscoverSends});  // listens only
    Scan();
    const Bytes discover{0xBB, 0x21, 0x43, 0xAA, 0x91, 0x90, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(controller.Requests(), (std::vector<Bytes>{discover, discover, discover}));
    EXPECT_EQ(platform::FormatIpv4(controller.RequestSender()), "127.0.0.1");
}

TEST_F(DiscoverDevicesTest, EachControllerIsListedOncePerAdapterInTheOrderRead) {
    // The same controller answers twice, and all three replies wait at once.
    DiscoverAnswerer controller(
        {DiscoverReply("127.0.0.9", 0x0102ABCD, 0x11), DiscoverReply("127.0.0.9", 0x0102ABCD, 0x11),
         DiscoverReply("127.0.0.8", 0x00030000, 0x22)});
    EXPECT_EQ(Scan(), 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{"127.0.0.9", "0102", "11", "0102", "127.0.0.1"}));
    EXPECT_EQ(rows[1], (Row{"127.0.0.8", "0003", "22", "0003", "127.0.0.1"}));
}

TEST_F(DiscoverDevicesTest, EveryWaitingReplyIsTakenWithNoCapPerAdapter) {
    std::vector<DiscoverAnswer> replies;
    for (int host = 1; host <= 150; ++host)
        replies.push_back(DiscoverReply("127.0.1." + std::to_string(host), 0x0102ABCD, static_cast<std::uint32_t>(host)));
    DiscoverAnswerer controller(replies);
    EXPECT_EQ(Scan(), 150);
    EXPECT_EQ(rows.size(), 150u);
}

TEST_F(DiscoverDevicesTest, AControllerWhoseFirstReplyIsLostIsStillFound) {
    for (std::size_t answered : {1u, 2u}) {
        SCOPED_TRACE(answered);
        rows.clear();
        DiscoverAnswerer controller({DiscoverReply("127.0.0.9", 0x0102ABCD, 0x11)}, "127.255.255.255", answered);
        EXPECT_EQ(Scan(), 1);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][IpAddressText], "127.0.0.9");
    }
}

TEST_F(DiscoverDevicesTest, NobodyAnsweringFindsNothing) {
    EXPECT_EQ(Scan(), 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(DiscoverDevicesTest, DatagramsThatAreNoWholeDiscoverReplyAddNoRow) {
    const Bytes good = DiscoverReply("127.0.0.9", 0x0102ABCD, 0x11);
    Bytes refusal = good;
    PutU32(&refusal[4], Discover | NackFlag);
    Bytes wrongMagic = good;
    PutU32(&wrongMagic[0], 0x12345678);
    const Bytes shortReply(good.begin(), good.end() - 1);
    Bytes longReply = good;
    longReply.push_back(0);  // does not fit the 32-byte buffer
    DiscoverAnswerer controller({refusal, shortReply, Message(Discover | AckFlag), longReply, wrongMagic, good});
    Scan();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][SerialNumberText], "11");
}

// Every later command goes to the address a row names: only the controller
// itself, a host of the adapter's subnet answering from the controller port,
// can name it.
TEST_F(DiscoverDevicesTest, ARowComesOnlyFromTheControllerItselfOnTheAdaptersSubnet) {
    DiscoverAnswerer controller({
        {DiscoverReply("127.0.0.9", 0x0102ABCD, 0x91), "127.0.0.10"},           // another host answers for it
        {DiscoverReply("127.0.0.9", 0x0102ABCD, 0x92), "127.0.0.9", 40000},     // another program on its host
        DiscoverReply("127.0.0.0", 0x0102ABCD, 0x93),                           // the subnet's network address
        DiscoverReply("8.8.8.8", 0x0102ABCD, 0x94),                             // outside the subnet
        DiscoverReply("169.254.1.1", 0x0102ABCD, 0x95),
        DiscoverReply("127.0.0.11", 0x0102ABCD, 0x11),
    });
    Scan();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Row{"127.0.0.11", "0102", "11", "0102", "127.0.0.1"}));
}

// As many controllers as a /8 may hold answer at once: the scan lists a
// bounded number and tells of the rest.
TEST_F(DiscoverDevicesTest, AFloodOfControllersIsListedUpToTheCapAndTheRestIsTold) {
    constexpr std::size_t Answering = MaxScanDevices + 300;
    const DiscoverAnswerer controllers(ManyControllers(Answering, 1), "127.255.255.255", EveryRequest);
    ScanNotes notes;
    EXPECT_TRUE(DiscoverDevices(window, [this](DeviceInfo& device) { rows.push_back(device.texts); }, &notes).Done());
    EXPECT_EQ(rows.size(), MaxScanDevices);
    std::set<std::string> addresses;
    for (const Row& row : rows) addresses.insert(row[IpAddressText]);
    EXPECT_EQ(addresses.size(), rows.size());
    // Some of the flood may be lost on the way; most of what is beyond the list arrives.
    EXPECT_GT(notes.devicesLeftOut, 0u);
    EXPECT_LE(notes.devicesLeftOut, Answering - MaxScanDevices);
    EXPECT_EQ(DevicesLeftOutNotice(7), "NOTE: The scan lists the first 4096 controllers only; 7 more answered and are not listed");
}

// A receive queue too small for a burst of replies loses some (here while
// the window holds the scan up at its first turn); the scan sends its
// Discovers again on the same sockets and hears the rest once the network
// delivers them one by one.
TEST_F(DiscoverDevicesTest, RepliesLostToAFullQueueAreHeardInALaterRound) {
    const ScopedEnvironment smallQueue("ZARVO_TEST_SCAN_RCVBUF", "4096");
    constexpr std::size_t Answering = 300;
    DiscoverAnswerer controllers(ManyControllers(Answering, 2), "127.255.255.255",
                                 AnswerPlan{EveryRequest, 2 * DiscoverSends, 100});
    ScanNotes notes;
    bool heldUp = false;
    window.keepAlive = [&heldUp] {
        if (!std::exchange(heldUp, true)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    EXPECT_TRUE(DiscoverDevices(window, [this](DeviceInfo& device) { rows.push_back(device.texts); }, &notes).Done());
    EXPECT_TRUE(heldUp) << "the scan hands the window its time while it listens";
    EXPECT_EQ(rows.size(), Answering);
    EXPECT_EQ(notes.lostReplies, 0u);
    EXPECT_EQ(controllers.Requests().size(), 2 * DiscoverSends);
}

// When every round loses replies (the window holds the scan up for two
// milliseconds at each of its turns), the scan stops after its last round and
// says how many that round lost: never a silent shortfall.
TEST_F(DiscoverDevicesTest, RepliesLostInEveryRoundAreToldAfterTheLastRound) {
    const ScopedEnvironment smallQueue("ZARVO_TEST_SCAN_RCVBUF", "4096");
    constexpr std::size_t Answering = 1000;
    DiscoverAnswerer controllers(ManyControllers(Answering, 3), "127.255.255.255",
                                 AnswerPlan{EveryRequest, MaxScanRounds * DiscoverSends});
    ScanNotes notes;
    window.keepAlive = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
    EXPECT_TRUE(DiscoverDevices(window, [this](DeviceInfo& device) { rows.push_back(device.texts); }, &notes).Done());
    EXPECT_LT(rows.size(), Answering);
    EXPECT_GT(notes.lostReplies, 0u);
    EXPECT_EQ(controllers.Requests().size(), MaxScanRounds * DiscoverSends);
    EXPECT_EQ(LostRepliesNotice(12),
              "the scan lost 12 replies after 4 rounds of Discovers: some controllers may not be listed");
}

class NonUnicastReply : public DiscoverDevicesTest, public testing::WithParamInterface<const char*> {};

// Every later command, flash writes included, would reach every controller
// on the subnet, so such a reply names no device.
TEST_P(NonUnicastReply, AddsNoRow) {
    DiscoverAnswerer controller(
        {DiscoverReply(GetParam(), 0x0102ABCD, 0x66), DiscoverReply("127.0.0.9", 0x0102ABCD, 0x11)});
    Scan();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][IpAddressText], "127.0.0.9");
}

INSTANTIATE_TEST_SUITE_P(Addresses, NonUnicastReply,
                         testing::Values("0.0.0.0", "255.255.255.255", "224.0.0.251", "240.0.0.1",
                                         "127.255.255.255"),
                         NamedByText());

}  // namespace
