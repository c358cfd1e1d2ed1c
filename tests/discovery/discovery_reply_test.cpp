// Turning a Discover reply into the five texts of a device row, and the
// replies that name no controller.
#include <gtest/gtest.h>

#include <cstring>

#include "discovery/discovery_reply.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"
#include "support/discover_answerer.h"
#include "support/peer_socket.h"
#include "support/case_names.h"

namespace {

AdapterSubnet Subnet(const char* adapter, const char* mask) {
    return {platform::ParseIpv4(adapter), platform::ParseIpv4(mask)};
}

const AdapterSubnet Lan = Subnet("192.168.1.7", "255.255.255.0");
const std::uint32_t SubnetBroadcast = platform::ParseIpv4("192.168.1.255");

// The address the reply names.
std::uint32_t Named(const Bytes& reply) {
    std::uint32_t address;
    std::memcpy(&address, &reply[8], sizeof address);
    return address;
}

// The reply as the controller it names sends it: from its own address and DevicePort.
std::optional<DeviceInfo> Decode(const Bytes& reply, const AdapterSubnet& adapter = Lan) {
    return DecodeScanReply(reply.data(), reply.size(), adapter, Named(reply), DevicePort);
}

struct ReplyTexts {
    const char* address;
    const char* adapter;  // with a mask of 255.255.0.0
    std::uint32_t hardwareWord;
    std::uint32_t serialNumber;
    const char* hardware;  // also the firmware text
    const char* serial;
};

std::ostream& operator<<(std::ostream& out, const ReplyTexts& row) {
    return out << row.address << " " << row.hardware << " " << row.serial;
}

class DiscoveryReplyTexts : public testing::TestWithParam<ReplyTexts> {};

TEST_P(DiscoveryReplyTexts, GiveTheRow) {
    const ReplyTexts& row = GetParam();
    const std::optional<DeviceInfo> device =
        Decode(DiscoverReply(row.address, row.hardwareWord, row.serialNumber), Subnet(row.adapter, "255.255.0.0"));
    ASSERT_TRUE(device);
    EXPECT_EQ(device->texts[IpAddressText], row.address);
    EXPECT_EQ(device->texts[HardwareText], row.hardware);
    EXPECT_EQ(device->texts[SerialNumberText], row.serial);
    EXPECT_EQ(device->texts[FirmwareText], row.hardware);
    EXPECT_EQ(device->texts[AdapterIpText], row.adapter);
}

INSTANTIATE_TEST_SUITE_P(Words, DiscoveryReplyTexts,
                         testing::Values(ReplyTexts{"192.168.1.20", "192.168.1.7", 0x0102ABCD, 0x0001E240, "0102", "1E240"},
                                         ReplyTexts{"10.0.0.1", "10.0.7.7", 0x0000FFFF, 0, "0000", "0"},
                                         ReplyTexts{"172.16.254.3", "172.16.0.1", 0xFFFF0000, 0xFFFFFFFF, "FFFF", "FFFFFFFF"},
                                         ReplyTexts{"223.255.255.254", "223.255.0.1", 0x000A1234, 0x0000000A, "000A", "A"}),
                         [](const testing::TestParamInfo<ReplyTexts>& info) { return CaseNameOf(info.param.address); });

TEST(DiscoveryReply, TheAddressIsReadFirstOctetFirst) {
    Bytes reply = DiscoverReply("0.0.0.0", 0x0102ABCD, 1);
    reply[8] = 192, reply[9] = 168, reply[10] = 1, reply[11] = 20;
    const std::optional<DeviceInfo> device = Decode(reply);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->texts[IpAddressText], "192.168.1.20");
}

TEST(DiscoveryReply, OnlyAWholePositiveDiscoverReplyCounts) {
    const Bytes good = DiscoverReply("192.168.1.20", 0x0102ABCD, 0x0001E240);
    EXPECT_TRUE(Decode(good));

    Bytes refusal = good;
    PutU32(&refusal[4], Discover | NackFlag);
    EXPECT_FALSE(Decode(refusal));
    Bytes otherReply = good;
    PutU32(&otherReply[4], DownloadStart | AckFlag);
    EXPECT_FALSE(Decode(otherReply));
    Bytes request = good;
    PutU32(&request[4], Discover);
    EXPECT_FALSE(Decode(request));

    // A short reply lacks the serial number or more; it is dropped, not read past its end.
    for (std::size_t length : {31u, 20u, 12u, 8u})
        EXPECT_FALSE(DecodeScanReply(good.data(), length, Lan, Named(good), DevicePort)) << length;
}

class NonUnicastAddress : public testing::TestWithParam<const char*> {};

// Every later command, flash writes included, would go to every controller
// on the subnet.
TEST_P(NonUnicastAddress, NamesNoController) {
    EXPECT_FALSE(Decode(DiscoverReply(GetParam(), 0x0102ABCD, 0x0001E240)));
    EXPECT_FALSE(IsControllerAddress(platform::ParseIpv4(GetParam()), SubnetBroadcast));
}

INSTANTIATE_TEST_SUITE_P(Addresses, NonUnicastAddress,
                         testing::Values("0.0.0.0", "255.255.255.255", "224.0.0.1", "239.255.255.250", "240.0.0.1",
                                         "254.1.2.3", "192.168.1.255"),
                         NamedByText());

struct SubnetCase {
    const char* address;
    AdapterSubnet adapter;
    bool controller;
};

// Only a host of the subnet the reply was heard on can be that controller:
// a reply naming any other address would steer every later command there.
TEST(DiscoveryReply, OnlyAHostOfTheAnsweringAdaptersSubnetIsAController) {
    const AdapterSubnet loopback = Subnet("127.0.0.1", "255.0.0.0");
    const SubnetCase cases[] = {
        {"192.168.1.1", Lan, true},       {"192.168.1.254", Lan, true},    {"192.168.1.7", Lan, true},
        {"192.168.1.0", Lan, false},      {"192.168.1.255", Lan, false},   {"192.168.2.20", Lan, false},
        {"8.8.8.8", Lan, false},          {"169.254.1.1", Lan, false},     {"127.0.0.2", Lan, false},
        {"127.0.0.2", loopback, true},    {"127.254.3.4", loopback, true}, {"127.0.0.0", loopback, false},
        {"127.255.255.255", loopback, false}, {"192.168.1.20", loopback, false},
    };
    for (const SubnetCase& each : cases) {
        SCOPED_TRACE(each.address);
        EXPECT_EQ(Decode(DiscoverReply(each.address, 0x0102ABCD, 7), each.adapter).has_value(), each.controller);
    }
}

// No host may answer for another, nor another program on the controller's
// host: the reply must come from the address it names, port DevicePort.
TEST(DiscoveryReply, OnlyTheNamedControllerItselfMayAnswer) {
    const Bytes reply = DiscoverReply("192.168.1.20", 0x0102ABCD, 7);
    const std::uint32_t named = Named(reply);
    EXPECT_TRUE(DecodeScanReply(reply.data(), reply.size(), Lan, named, DevicePort));
    EXPECT_FALSE(DecodeScanReply(reply.data(), reply.size(), Lan, platform::ParseIpv4("192.168.1.21"), DevicePort));
    EXPECT_FALSE(DecodeScanReply(reply.data(), reply.size(), Lan, named, DevicePort + 1));
    EXPECT_FALSE(DecodeScanReply(reply.data(), reply.size(), Lan, named, 0));
}

TEST(DiscoveryReply, AnyUnicastHostAddressOfAnySubnetCanBeAController) {
    EXPECT_TRUE(IsControllerAddress(platform::ParseIpv4("10.0.0.255"), SubnetBroadcast));
    EXPECT_TRUE(IsControllerAddress(platform::ParseIpv4("223.255.255.255"), SubnetBroadcast));
}

}  // namespace
