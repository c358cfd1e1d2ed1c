#include "transfer/status_reply.h"

#include <cstring>
#include <ctime>

#include <wx/datetime.h>

#include "link/byte_order.h"

namespace {

constexpr std::size_t RegistersOffset = 8;
constexpr std::size_t FloatsOffset = 40;
constexpr std::size_t TimeOffset = 72;
constexpr std::size_t WordsOffset = 76;
constexpr std::size_t FlagsOffset = 78;

float GetFloat(const std::uint8_t* at) {
    const std::uint32_t bits = GetU32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

bool ReadStatusReply(const std::uint8_t* datagram, std::size_t length, StatusReport& report) {
    if (length < StatusReplySize) return false;
    for (std::size_t k = 0; k < 8; ++k) {
        report.debugRegisters[k] = static_cast<std::int32_t>(GetU32(datagram + RegistersOffset + 4 * k));
        report.debugFloats[k] = GetFloat(datagram + FloatsOffset + 4 * k);
    }
    report.macroTime = GetU32(datagram + TimeOffset);
    report.macroWords = GetU16(datagram + WordsOffset);
    const std::uint8_t flags = datagram[FlagsOffset];
    report.running = (flags & 0x01) != 0;
    report.autorun = (flags & 0x02) != 0;
    report.enabled = (flags & 0x04) != 0;
    return true;
}

wxString DescribeDeviceMacro(std::uint32_t macroTime, std::uint16_t macroWords) {
    const wxDateTime stamp(static_cast<time_t>(macroTime));
    return "Device Macro:\n" + wxString::Format("%d Bytes\n", 2 * macroWords) + stamp.Format("%c");
}
