// A controller's answer to Discover: every datagram is either dropped or
// names a controller at an address every later command may be sent to.
#include <cstring>

#include <fuzzer/FuzzedDataProvider.h>

#include "discovery/discovery_reply.h"
#include "fuzz_check.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::uint32_t subnetBroadcast = input.ConsumeIntegral<std::uint32_t>();
    const std::vector<std::uint8_t> datagram = input.ConsumeRemainingBytes<std::uint8_t>();
    const std::optional<DeviceInfo> device =
        DecodeDiscoveryReply(datagram.data(), datagram.size(), "127.0.0.1", subnetBroadcast);
    if (!device) return 0;
    FUZZ_CHECK(datagram.size() >= DiscoveryReplySize);
    FUZZ_CHECK(GetU32(&datagram[4]) == (Discover | AckFlag));
    const std::uint32_t address = platform::ParseIpv4(device->texts[IpAddressText]);
    std::uint32_t stated;
    std::memcpy(&stated, &datagram[8], sizeof stated);
    FUZZ_CHECK(address == stated);
    FUZZ_CHECK(IsControllerAddress(address, subnetBroadcast));
    FUZZ_CHECK(address != 0 && address != subnetBroadcast && (address & 0xF0) < 0xE0);
    FUZZ_CHECK(device->texts[AdapterIpText] == "127.0.0.1");
    for (const int text : {HardwareText, SerialNumberText, FirmwareText}) {
        FUZZ_CHECK(!device->texts[text].empty() && device->texts[text].size() <= 8);
        FUZZ_CHECK(device->texts[text].find_first_not_of("0123456789ABCDEF") == std::string::npos);
    }
    return 0;
}
