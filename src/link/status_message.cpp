/*
 * Converts the status report, the text message and the autorun setting to and from datagrams, each
 * with its own offsets after the common head. The decoders check only that the bytes they need are
 * there, so the caller has to tell the messages apart by type beforehand.
 */
#include "link/status_message.h"

#include <algorithm>

#include "link/byte_order.h"

namespace {

constexpr std::size_t RegistersAt = 8;
// Eight 4-byte registers fill bytes 8 to 39, and the eight floats follow up to byte 71.
constexpr std::size_t FloatsAt = 40;
constexpr std::size_t TimeAt = 72;
constexpr std::size_t WordsAt = 76;
constexpr std::size_t FlagsAt = 78;
constexpr std::uint8_t RunningFlag = 0x01;
constexpr std::uint8_t AutorunFlag = 0x02;
constexpr std::uint8_t EnabledFlag = 0x04;

constexpr std::size_t TextLengthAt = 8;
constexpr std::size_t TextAt = 10;

constexpr std::size_t AutorunSettingAt = 24;

}  // namespace

Datagram EncodeStatusReply(const StatusReport& report) {
    Datagram datagram = EncodeFramed(StatusQuery | AckFlag, 0, StatusReplySize);
    for (std::size_t k = 0; k < 8; ++k) {
        PutU32(&datagram[RegistersAt + 4 * k], static_cast<std::uint32_t>(report.debugRegisters[k]));
        PutF32(&datagram[FloatsAt + 4 * k], report.debugFloats[k]);
    }
    PutU32(&datagram[TimeAt], report.macroTime);
    PutU16(&datagram[WordsAt], report.macroWords);
    // Running and enabled without autorun give 0x01 | 0x04 = 0x05.
    datagram[FlagsAt] = static_cast<std::uint8_t>((report.running ? RunningFlag : 0) |
                                                  (report.autorun ? AutorunFlag : 0) |
                                                  (report.enabled ? EnabledFlag : 0));
    return datagram;
}

std::optional<StatusReport> DecodeStatusReply(const std::uint8_t* datagram, std::size_t length) {
    if (datagram == nullptr || length < StatusReplySize) return std::nullopt;
    StatusReport report;
    for (std::size_t k = 0; k < 8; ++k) {
        report.debugRegisters[k] = static_cast<std::int32_t>(GetU32(datagram + RegistersAt + 4 * k));
        report.debugFloats[k] = GetF32(datagram + FloatsAt + 4 * k);
    }
    report.macroTime = GetU32(datagram + TimeAt);
    report.macroWords = GetU16(datagram + WordsAt);
    const std::uint8_t flags = datagram[FlagsAt];
    report.running = (flags & RunningFlag) != 0;
    report.autorun = (flags & AutorunFlag) != 0;
    report.enabled = (flags & EnabledFlag) != 0;
    return report;
}

Datagram EncodeDeviceText(const std::string& text) {
    // The zero value EncodeFramed may put at offset 8 overlaps the length and the text, so both
    // are written after it.
    Datagram datagram = EncodeFramed(DeviceText, 0, TextAt + text.size());
    PutU16(&datagram[TextLengthAt], static_cast<std::uint16_t>(text.size()));
    std::copy(text.begin(), text.end(), datagram.begin() + TextAt);
    return datagram;
}

std::optional<std::string> DecodeDeviceText(const std::uint8_t* datagram, std::size_t length) {
    if (datagram == nullptr || length < TextAt) return std::nullopt;
    // A stated length of 20 in a 15-byte datagram gives min(20, 15 - 10) = 5 bytes. The test above
    // keeps the unsigned subtraction from wrapping.
    const std::size_t arrived = std::min<std::size_t>(GetU16(datagram + TextLengthAt), length - TextAt);
    return std::string(reinterpret_cast<const char*>(datagram + TextAt), arrived);
}

Datagram EncodeSetAutorun(bool on) {
    Datagram datagram = EncodeFramed(SetAutorun, 0, RequestRecordSize);
    datagram[AutorunSettingAt] = on ? 1 : 0;
    return datagram;
}

std::optional<bool> DecodeSetAutorun(const std::uint8_t* datagram, std::size_t length) {
    // The setting is the byte at index 24, so at least 25 bytes are needed.
    if (datagram == nullptr || length <= AutorunSettingAt) return std::nullopt;
    return datagram[AutorunSettingAt] != 0;
}
