#pragma once
// A controller's answer to Discover: 32 bytes with its address, hardware
// word and serial number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "discovery/device_info.h"

constexpr std::size_t DiscoveryReplySize = 32;

// Whether a controller may be addressed as itself at the address: not
// 0.0.0.0, 255.255.255.255, multicast (224/4), reserved (240/4) or the
// broadcast address of the adapter's subnet.
bool IsControllerAddress(std::uint32_t address, std::uint32_t subnetBroadcast);

// The device the reply names, heard on the adapter; nothing when the
// datagram is no complete positive Discover reply with the magic or names no controller
// address (every later command, flash writes included, goes to that address).
std::optional<DeviceInfo> DecodeDiscoveryReply(const std::uint8_t* reply, std::size_t length,
                                               const std::string& adapterAddress, std::uint32_t subnetBroadcast);
