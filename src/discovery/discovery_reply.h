#pragma once
// A controller's answer to Discover: 32 bytes with its address, hardware
// word and serial number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "discovery/device_info.h"
#include "link/discovery_message.h"

// Whether a controller may be addressed as itself at the address: not
// 0.0.0.0, 255.255.255.255, multicast (224/4), reserved (240/4) or the
// broadcast address of the adapter's subnet.
bool IsControllerAddress(std::uint32_t address, std::uint32_t subnetBroadcast);

// A local adapter and its subnet; addresses in network byte order.
struct AdapterSubnet {
    std::uint32_t address = 0;
    std::uint32_t mask = 0;

    std::uint32_t Broadcast() const { return address | ~mask; }
    // Whether the address is a host of the subnet: inside it, and neither
    // its network address nor its broadcast address.
    bool HoldsHost(std::uint32_t host) const;
};

// The device the reply names, heard on the adapter; nothing when the
// datagram is no complete positive Discover reply with the magic or names no
// controller address (every later command, flash writes included, goes to
// that address).
std::optional<DeviceInfo> DecodeDiscoveryReply(const std::uint8_t* reply, std::size_t length,
                                               const std::string& adapterAddress, std::uint32_t subnetBroadcast);

// The same for a reply a scan heard on the adapter from the sender: nothing
// also when the address it names is no host of the adapter's subnet, or the
// reply did not come from that address and DevicePort (no other host may
// name a controller).
std::optional<DeviceInfo> DecodeScanReply(const std::uint8_t* reply, std::size_t length, const AdapterSubnet& adapter,
                                          std::uint32_t senderAddress, std::uint16_t senderPort);
