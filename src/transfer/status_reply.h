#pragma once
// The controller's answer to a status query: its debug values, the time
// stamp and size of the macro it holds, and the running, autorun and
// enabled flags.

#include <array>
#include <cstddef>
#include <cstdint>

#include <wx/string.h>

constexpr std::size_t StatusReplySize = 79;  // up to and including the flag byte

struct StatusReport {
    std::array<std::int32_t, 8> debugRegisters{};
    std::array<float, 8> debugFloats{};
    std::uint32_t macroTime = 0;    // seconds since 1970-01-01 00:00 UTC
    std::uint16_t macroWords = 0;   // size of the macro in 16-bit words
    bool running = false;
    bool autorun = false;
    bool enabled = false;
};

// Reads a status reply datagram; false when it is too short to hold the flag
// byte (such a reply carries nothing the window can trust).
bool ReadStatusReply(const std::uint8_t* datagram, std::size_t length, StatusReport& report);

// "Device Macro:", the size in bytes and the time stamp in local time.
wxString DescribeDeviceMacro(std::uint32_t macroTime, std::uint16_t macroWords);
