#pragma once
// A controller's answer to Discover: 32 bytes with its address, hardware
// word, serial number and Ethernet address.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "link/message.h"

constexpr std::size_t DiscoverReplySize = 32;

struct DiscoverRecord {
    std::uint32_t address = 0;       // IPv4, in network byte order as the socket interface takes it
    std::uint32_t hardwareWord = 0;  // its upper 16 bits name the hardware
    std::uint32_t serialNumber = 0;
    std::array<std::uint8_t, 6> mac{};
};

Datagram EncodeDiscoverReply(const DiscoverRecord& reply);
// The fields of a positive Discover reply with the magic, at least 32 bytes long.
std::optional<DiscoverRecord> DecodeDiscoverReply(const std::uint8_t* datagram, std::size_t length);
