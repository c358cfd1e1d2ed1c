// A controller's answer to Discover: every datagram is either dropped or
// names a controller at an address every later command may be sent to: a
// host of the answering adapter's subnet, which sent the reply itself from
// the controller port.
#include <algorithm>
#include <cstring>

#include <fuzzer/FuzzedDataProvider.h>

#include "discovery/discovery_reply.h"
#include "fuzz_check.h"
#include "link/discovery_message.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    AdapterSubnet adapter;
    adapter.address = input.ConsumeIntegral<std::uint32_t>();
    // A mask is a run of ones from the first octet on: the prefix length picks it.
    const int prefix = input.ConsumeIntegralInRange<int>(0, 32);
    std::uint8_t octets[4];
    for (int i = 0; i < 4; ++i) octets[i] = static_cast<std::uint8_t>(0xFF00 >> std::clamp(prefix - 8 * i, 0, 8));
    std::memcpy(&adapter.mask, octets, sizeof octets);
    const std::uint32_t sender = input.ConsumeIntegral<std::uint32_t>();
    const auto port = input.ConsumeIntegral<std::uint16_t>();
    const std::vector<std::uint8_t> datagram = input.ConsumeRemainingBytes<std::uint8_t>();
    const std::optional<DeviceInfo> device = DecodeScanReply(datagram.data(), datagram.size(), adapter, sender, port);
    if (!device) return 0;
    const std::optional<DiscoverRecord> reply = DecodeDiscoverReply(datagram.data(), datagram.size());
    FUZZ_CHECK(datagram.size() >= DiscoverReplySize && reply);
    const std::uint32_t address = platform::ParseIpv4(device->texts[IpAddressText]);
    FUZZ_CHECK(address == reply->address);
    FUZZ_CHECK(sender == address && port == DevicePort);
    FUZZ_CHECK(IsControllerAddress(address, adapter.Broadcast()));
    FUZZ_CHECK(address != 0 && address != adapter.Broadcast() && (address & 0xF0) < 0xE0);
    FUZZ_CHECK((address & adapter.mask) == (adapter.address & adapter.mask) && address != (adapter.address & adapter.mask));
    FUZZ_CHECK(device->texts[AdapterIpText] == platform::FormatIpv4(adapter.address));
    for (const int text : {HardwareText, SerialNumberText, FirmwareText}) {
        FUZZ_CHECK(!device->texts[text].empty() && device->texts[text].size() <= 8);
        FUZZ_CHECK(device->texts[text].find_first_not_of("0123456789ABCDEF") == std::string::npos);
    }
    return 0;
}
