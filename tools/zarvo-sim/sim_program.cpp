// The simulated controller's program control: status replies, start, stop,
// autorun, and the macro that moves its debug values and talks while it runs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "controller_simulator.h"
#include "link/byte_order.h"
#include "link/protocol.h"

namespace {

constexpr std::size_t StatusReplySize = 79;
constexpr std::size_t AutorunSettingOffset = 24;
constexpr unsigned CountStepMilliseconds = 100;   // register 0 counts tenths of a second
constexpr unsigned TextPeriodMilliseconds = 1000; // one text message a second
constexpr double SinePeriodMilliseconds = 10000.0;
constexpr double Pi = 3.14159265358979323846;

Datagram ShortReply(std::uint32_t msgType, std::uint32_t value = 0) {
    Datagram reply(ShortMessageSize, 0);
    PutU32(&reply[0], PacketMagic);
    PutU32(&reply[4], msgType);
    PutU32(&reply[8], value);
    return reply;
}

void PutFloat(std::uint8_t* at, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(at, bits);
}

Datagram DeviceTextMessage(const std::string& text) {
    Datagram message(10 + text.size(), 0);
    PutU32(&message[0], PacketMagic);
    PutU32(&message[4], DeviceText);
    PutU16(&message[8], static_cast<std::uint16_t>(text.size()));
    std::copy(text.begin(), text.end(), message.begin() + 10);
    return message;
}

}  // namespace

Datagram ControllerSimulator::StatusReply() const {
    Datagram reply(StatusReplySize, 0);
    PutU32(&reply[0], PacketMagic);
    PutU32(&reply[4], StatusQuery | AckFlag);
    for (std::size_t k = 0; k < 8; ++k) {
        PutU32(&reply[8 + 4 * k], static_cast<std::uint32_t>(debug_.registers[k]));
        PutFloat(&reply[40 + 4 * k], debug_.floats[k]);
    }
    PutU32(&reply[72], stored_.fileTime);
    PutU16(&reply[76], static_cast<std::uint16_t>(std::min<std::size_t>(stored_.words.size(), 0xFFFF)));
    const bool enabled = !stored_.words.empty();
    reply[78] = static_cast<std::uint8_t>((running_ ? 0x01 : 0) | (stored_.autorun ? 0x02 : 0) | (enabled ? 0x04 : 0));
    return reply;
}

Datagram ControllerSimulator::StartMacroReply() {
    if (stored_.words.empty()) return ShortReply(StartMacro | NackFlag);
    if (!running_) runMilliseconds_ = 0;
    running_ = true;
    return ShortReply(StartMacro | AckFlag);
}

Datagram ControllerSimulator::StopMacroReply() {
    running_ = false;
    return ShortReply(StopMacro | AckFlag);
}

std::vector<Datagram> ControllerSimulator::SetAutorunReplies(const Datagram& request) {
    // Without the setting byte there is nothing to set.
    if (request.size() <= AutorunSettingOffset) return {};
    stored_.autorun = request[AutorunSettingOffset] != 0;
    return {ShortReply(SetAutorun | AckFlag)};
}

std::vector<Datagram> ControllerSimulator::Advance(unsigned milliseconds) {
    if (!running_) return {};
    std::vector<Datagram> texts;
    const unsigned before = runMilliseconds_;
    runMilliseconds_ += milliseconds;
    for (unsigned second = before / TextPeriodMilliseconds + 1; second <= runMilliseconds_ / TextPeriodMilliseconds;
         ++second)
        texts.push_back(DeviceTextMessage("Macro running " + std::to_string(second) + " s\n"));
    debug_.registers[0] = static_cast<std::int32_t>(runMilliseconds_ / CountStepMilliseconds);
    debug_.floats[0] = static_cast<float>(std::sin(2 * Pi * runMilliseconds_ / SinePeriodMilliseconds));
    return texts;
}
