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
// The dotted address as a number whose high bits are its first: a prefix
// masks it, and addresses sort by it as people read them.
std::uint32_t HostOrderIpv4(const std::string& dotted);

}  // namespace platform
