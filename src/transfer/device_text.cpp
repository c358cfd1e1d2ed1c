#include "transfer/device_text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include <wx/strconv.h>

#include "link/status_message.h"

wxString ReadDeviceText(const std::uint8_t* datagram, std::size_t length) {
    const std::optional<std::string> arrived = DecodeDeviceText(datagram, length);
    if (!arrived) return wxString();
    // The text ends at its first zero byte, if it holds one.
    const std::size_t shown = std::min(arrived->size(), std::strlen(arrived->c_str()));
    return DecodeNarrowText(arrived->data(), shown);
}

wxString DecodeNarrowText(const char* text, std::size_t length) {
    const wxString current(text, *wxConvCurrent, length);
    if (length == 0 || !current.empty()) return current;
    return wxString(text, wxConvISO8859_1, length);
}
