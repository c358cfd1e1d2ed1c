#pragma once
// Dotted IPv4 text and its 32-bit form in network byte order.

#include <cstdint>
#include <string>

namespace platform {

constexpr std::uint32_t kInvalidAddress = 0xFFFFFFFFu;  // what inet_addr gives for bad text

// Parses "a.b.c.d"; kInvalidAddress when the text is no address.
std::uint32_t ParseIpv4(const std::string& dotted);
// Formats an address in network byte order as "a.b.c.d".
std::string FormatIpv4(std::uint32_t address);

}  // namespace platform
