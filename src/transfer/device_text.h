#pragma once
// The text messages a running macro sends to the workstation.

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

// The text of a DeviceText datagram: the bytes after the length field, up to
// the first zero byte, the stated length or the end of the datagram,
// whichever comes first.
wxString ReadDeviceText(const std::uint8_t* datagram, std::size_t length);

// Narrow text from the controller in the current multibyte encoding; where it
// is not valid there, read as Latin-1 so that the message still shows.
wxString DecodeNarrowText(const char* text, std::size_t length);
