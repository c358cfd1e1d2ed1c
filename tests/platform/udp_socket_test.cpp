// The UDP socket of the platform layer on loopback: one datagram per read,
// and a datagram longer than the buffer consumed without being taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/ipv4_text.h"
#include "platform/piped_child.h"
#include "platform/udp_socket.h"
#include "support/system_traits.h"

namespace {

using platform::ParseIpv4;
using platform::UdpSocket;

// Sends real datagrams between two sockets on loopback and checks how they are read, then covers
// closed sockets, binding and address text. Both sockets bind to port 0, which lets the system
// choose free ports, and SendBytes looks up the receiver's port for each datagram. It also waits
// until the receiver is readable, because Receive does not wait by itself. Receive gives the
// length read, 0 when nothing is there, and -1 for a datagram that does not fit or a closed
// socket.
class UdpSocketTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.Create());
        ASSERT_TRUE(receiver.Bind(ParseIpv4("127.0.0.1"), 0));
        ASSERT_TRUE(sender.Create());
        ASSERT_TRUE(sender.Bind(ParseIpv4("127.0.0.1"), 0));
    }

    // The fill byte tells the datagrams apart when they are read back.
    void SendBytes(std::size_t size, std::uint8_t fill) {
        const std::vector<std::uint8_t> datagram(size, fill);
        ASSERT_EQ(sender.SendTo(datagram.data(), datagram.size(), ParseIpv4("127.0.0.1"), receiver.LocalPort()),
                  static_cast<long>(size));
        ASSERT_TRUE(receiver.WaitReadable(1000000));
    }

    UdpSocket receiver;
    UdpSocket sender;
};

TEST_F(UdpSocketTest, ReadsOneDatagramAtATimeAndNamesItsSender) {
    SendBytes(12, 0x11);
    SendBytes(5, 0x22);
    std::uint8_t buffer[32] = {};
    std::uint32_t from = 0;
    std::uint16_t port = 0;
    // The buffer has room for both datagrams, so 12 and not 17 shows that a read stops at the end
    // of one.
    EXPECT_EQ(receiver.Receive(buffer, sizeof buffer, &from, &port), 12);
    EXPECT_EQ(buffer[11], 0x11);
    EXPECT_EQ(from, ParseIpv4("127.0.0.1"));
    EXPECT_EQ(port, sender.LocalPort());
    // The sender's address and port may be left out.
    EXPECT_EQ(receiver.Receive(buffer, sizeof buffer), 5);
    EXPECT_EQ(buffer[0], 0x22);
    EXPECT_EQ(receiver.Receive(buffer, sizeof buffer), 0) << "nothing left: the read does not block";
}

TEST_F(UdpSocketTest, ADatagramLongerThanTheBufferIsConsumedAndCountsAsNothing) {
    // One byte more than the buffer holds, followed by a datagram that fits exactly, which tests
    // both sides of the limit.
    SendBytes(13, 0x33);
    SendBytes(12, 0x44);
    std::uint8_t buffer[12] = {};
    EXPECT_EQ(receiver.Receive(buffer, sizeof buffer), -1);
    EXPECT_EQ(receiver.Receive(buffer, sizeof buffer), 12) << "the next datagram follows, whole";
    EXPECT_EQ(buffer[0], 0x44);
}

// A site's simulator and a scan over many adapters wait on many sockets at
// once: a datagram to the last of more than 64 (select's set on Windows)
// is heard, and none to any is not.
TEST_F(UdpSocketTest, AWaitOnMoreThanSixtyFourSocketsHearsTheLast) {
    std::vector<UdpSocket> sockets(100);
    std::vector<const UdpSocket*> watched;
    for (UdpSocket& socket : sockets) {
        ASSERT_TRUE(socket.Create());
        ASSERT_TRUE(socket.Bind(ParseIpv4("127.0.0.1"), 0));
        watched.push_back(&socket);
    }
    EXPECT_FALSE(platform::WaitAnyReadable(watched, 50000));
    const std::uint8_t datagram[4] = {1, 2, 3, 4};
    ASSERT_EQ(sender.SendTo(datagram, sizeof datagram, ParseIpv4("127.0.0.1"), sockets.back().LocalPort()), 4);
    EXPECT_TRUE(platform::WaitAnyReadable(watched, 2000000));
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(sockets.back().Receive(buffer, sizeof buffer), 4);
}

TEST(UdpSocketClosed, EveryOperationFailsQuietly) {
    // Create() is deliberately not called, so there is no system socket behind any of these calls.
    UdpSocket socket;
    std::uint8_t buffer[4] = {};
    EXPECT_FALSE(socket.IsValid());
    EXPECT_FALSE(socket.WaitReadable(10));
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), -1);
    EXPECT_EQ(socket.SendTo(buffer, sizeof buffer, ParseIpv4("127.0.0.1"), 9), -1);
    EXPECT_FALSE(socket.Bind(0, 0));
}

TEST(UdpSocketBind, AnAddressOfNoLocalAdapterCannotBeBound) {
    if (RunningUnderWine()) GTEST_SKIP() << "Wine binds an address of no local adapter";
    UdpSocket socket;
    ASSERT_TRUE(socket.Create());
    // This address belongs to a range reserved for documentation, so no adapter is expected to
    // have it.
    EXPECT_FALSE(socket.Bind(ParseIpv4("192.0.2.1"), 0));
}

TEST(Ipv4Text, ParsesAndFormatsDottedAddressesInNetworkOrder) {
    const std::uint8_t bytes[4] = {192, 168, 1, 20};
    std::uint32_t expected;
    std::memcpy(&expected, bytes, 4);
    EXPECT_EQ(ParseIpv4("192.168.1.20"), expected);
    EXPECT_EQ(platform::FormatIpv4(expected), "192.168.1.20");
    EXPECT_EQ(platform::FormatIpv4(0), "0.0.0.0");
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "a.b.c.d", "1.2.3.4x", " 1.2.3.4", "1.2.3.4 ",
                            "1. 2.3.4", "+1.2.3.4", "1.-2.3.4"})
        EXPECT_EQ(ParseIpv4(bad), platform::kInvalidAddress) << bad;
}

}  // namespace

#ifndef _WIN32
namespace {

// How many descriptors a program this one starts has open, as it lists them.
std::size_t ChildDescriptors() {
    platform::PipedChild child;
    std::string error;
    EXPECT_TRUE(child.Start({"/bin/sh", "-c", "ls /proc/self/fd | wc -l"}, error)) << error;
    std::string line;
    EXPECT_TRUE(child.ReadLine(line));
    EXPECT_EQ(child.Wait(), 0);
    return std::stoul(line);
}

}  // namespace

// A build or the simulator started while controllers are served
// gets none of their sockets.
TEST(UdpSocketInheritance, AProgramStartedMeanwhileGetsNoneOfTheSockets) {
    const std::size_t alone = ChildDescriptors();
    std::vector<UdpSocket> sockets(20);
    for (UdpSocket& socket : sockets) ASSERT_TRUE(socket.Create());
    EXPECT_EQ(ChildDescriptors(), alone);
}

// Nor does one started while another thread makes sockets: a socket made and
// only then marked could reach a program started in between.
TEST(UdpSocketInheritance, AProgramStartedWhileAnotherThreadMakesSocketsGetsNone) {
    const std::size_t alone = ChildDescriptors();
    std::atomic<bool> stop{false};
    std::thread churn([&stop] {
        while (!stop) {
            UdpSocket socket;
            socket.Create();
        }
    });
    std::size_t most = 0;
    for (int start = 0; start < 40; ++start) most = std::max(most, ChildDescriptors());
    stop = true;
    churn.join();
    EXPECT_EQ(most, alone);
}
#endif
