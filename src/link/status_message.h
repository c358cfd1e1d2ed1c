#pragma once
// The messages of the status poll and program control: the status reply
// (StatusQuery, StartMacro and StopMacro ask with a short message), the
// text a running macro sends unasked, and SetAutorun.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "link/message.h"

constexpr std::size_t StatusReplySize = 79;  // up to and including the flag byte

// What a status reply reports: the debug values, the time stamp and size of
// the stored macro, and the running, autorun and enabled flags.
struct StatusReport {
    std::array<std::int32_t, 8> debugRegisters{};
    std::array<float, 8> debugFloats{};
    std::uint32_t macroTime = 0;    // seconds since 1970-01-01 00:00 UTC
    std::uint16_t macroWords = 0;   // size of the macro in 16-bit words
    bool running = false;
    bool autorun = false;
    bool enabled = false;
};

Datagram EncodeStatusReply(const StatusReport& report);
// The report of a datagram long enough to hold the flag byte; its type is
// the caller's to check.
std::optional<StatusReport> DecodeStatusReply(const std::uint8_t* datagram, std::size_t length);

// A DeviceText message: its stated length, then the text.
Datagram EncodeDeviceText(const std::string& text);
// The bytes of the text that arrived: as many as stated, at most as many as
// the datagram holds; nothing when it is too short for the length field.
std::optional<std::string> DecodeDeviceText(const std::uint8_t* datagram, std::size_t length);

// The 32-byte SetAutorun request: the setting is one byte, 1 on, 0 off.
Datagram EncodeSetAutorun(bool on);
// The setting of a request long enough to hold its byte.
std::optional<bool> DecodeSetAutorun(const std::uint8_t* datagram, std::size_t length);
