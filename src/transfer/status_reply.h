#pragma once
// The controller's answer to a status query: its debug values, the time
// stamp and size of the macro it holds, and the running, autorun and
// enabled flags.

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

#include "link/status_message.h"

// Reads a status reply datagram; false when it is too short to hold the flag
// byte (such a reply carries nothing the window can trust).
bool ReadStatusReply(const std::uint8_t* datagram, std::size_t length, StatusReport& report);

// "Device Macro:", the size in bytes and the time stamp in local time.
wxString DescribeDeviceMacro(std::uint32_t macroTime, std::uint16_t macroWords);
