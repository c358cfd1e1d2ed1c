#include "transfer/device_text.h"

#include <algorithm>
#include <cstring>

#include <wx/strconv.h>

#include "link/byte_order.h"

namespace {

constexpr std::size_t LengthOffset = 8;
constexpr std::size_t TextOffset = 10;

}  // namespace

wxString ReadDeviceText(const std::uint8_t* datagram, std::size_t length) {
    if (length < TextOffset) return wxString();
    const std::size_t stated = GetU16(datagram + LengthOffset);
    const char* text = reinterpret_cast<const char*>(datagram + TextOffset);
    const std::size_t arrived = std::min(stated, length - TextOffset);
    const void* zero = std::memchr(text, '\0', arrived);
    const std::size_t shown = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : arrived;
    return DecodeNarrowText(text, shown);
}

wxString DecodeNarrowText(const char* text, std::size_t length) {
    const wxString current(text, *wxConvCurrent, length);
    if (length == 0 || !current.empty()) return current;
    return wxString(text, wxConvISO8859_1, length);
}
