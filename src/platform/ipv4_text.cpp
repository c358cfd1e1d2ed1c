#include "platform/ipv4_text.h"

#include <cstdio>
#include <cstring>

namespace platform {

std::uint32_t ParseIpv4(const std::string& dotted) {
    // Digits and dots only: the scan below would let spaces and signs before a number pass.
    if (dotted.find_first_not_of("0123456789.") != std::string::npos) return kInvalidAddress;
    unsigned parts[4];
    char tail = 0;
    if (std::sscanf(dotted.c_str(), "%3u.%3u.%3u.%3u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4)
        return kInvalidAddress;
    std::uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        if (parts[i] > 255) return kInvalidAddress;
        bytes[i] = static_cast<std::uint8_t>(parts[i]);
    }
    std::uint32_t address;
    std::memcpy(&address, bytes, sizeof address);  // first octet first: network byte order
    return address;
}

std::string FormatIpv4(std::uint32_t address) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &address, sizeof bytes);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

std::uint32_t HostOrderIpv4(const std::string& dotted) {
    const std::uint32_t address = ParseIpv4(dotted);
    std::uint8_t bytes[4];
    std::memcpy(bytes, &address, sizeof bytes);
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace platform
