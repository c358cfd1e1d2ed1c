#include "transfer/status_reply.h"

#include <ctime>

#include <wx/datetime.h>

bool ReadStatusReply(const std::uint8_t* datagram, std::size_t length, StatusReport& report) {
    const std::optional<StatusReport> decoded = DecodeStatusReply(datagram, length);
    if (!decoded) return false;
    report = *decoded;
    return true;
}

wxString DescribeDeviceMacro(std::uint32_t macroTime, std::uint16_t macroWords) {
    const wxDateTime stamp(static_cast<time_t>(macroTime));
    return "Device Macro:\n" + wxString::Format("%d Bytes\n", 2 * macroWords) + stamp.Format("%c");
}
