#include "discovery/discovery_reply.h"

#include <cstdio>
#include <cstring>

#include "link/device_socket.h"
#include "link/discovery_message.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"

namespace {

std::string Hex(const char* format, std::uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
    return text;
}

}  // namespace

bool IsControllerAddress(std::uint32_t address, std::uint32_t subnetBroadcast) {
    std::uint8_t octets[4];
    std::memcpy(octets, &address, sizeof octets);  // network byte order: first octet first
    const bool multicastOrReserved = octets[0] >= 224;
    return address != 0 && address != 0xFFFFFFFFu && !multicastOrReserved && address != subnetBroadcast;
}

bool AdapterSubnet::HoldsHost(std::uint32_t host) const {
    return (host & mask) == (address & mask) && host != (address & mask) && host != Broadcast();
}

std::optional<DeviceInfo> DecodeDiscoveryReply(const std::uint8_t* reply, std::size_t length,
                                               const std::string& adapterAddress, std::uint32_t subnetBroadcast) {
    // A short reply lacks fields the row would show; it is dropped, not padded.
    const std::optional<DiscoverRecord> fields = DecodeDiscoverReply(reply, length);
    if (!fields || !IsControllerAddress(fields->address, subnetBroadcast)) return std::nullopt;

    const std::uint32_t hardwareId = fields->hardwareWord >> 16;
    DeviceInfo device;
    device.texts[IpAddressText] = platform::FormatIpv4(fields->address);
    device.texts[HardwareText] = Hex("%04X", hardwareId);
    device.texts[SerialNumberText] = Hex("%X", fields->serialNumber);
    // The controller reports no firmware of its own; the column repeats the hardware id.
    device.texts[FirmwareText] = Hex("%04X", hardwareId);
    device.texts[AdapterIpText] = adapterAddress;
    return device;
}

std::optional<DeviceInfo> DecodeScanReply(const std::uint8_t* reply, std::size_t length, const AdapterSubnet& adapter,
                                          std::uint32_t senderAddress, std::uint16_t senderPort) {
    std::optional<DeviceInfo> device =
        DecodeDiscoveryReply(reply, length, platform::FormatIpv4(adapter.address), adapter.Broadcast());
    if (!device) return std::nullopt;
    const std::uint32_t address = DecodeDiscoverReply(reply, length)->address;
    if (!adapter.HoldsHost(address) || !SentByController(senderAddress, senderPort, address)) return std::nullopt;
    return device;
}
