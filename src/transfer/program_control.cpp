#include <algorithm>
#include <array>
#include <cstdint>

#include <wx/defs.h>

#include "link/byte_order.h"
#include "link/message.h"
#include "link/protocol.h"
#include "link/wait.h"
#include "link/zarvo.h"
#include "seam/window_seam.h"
#include "transfer/device_text.h"
#include "transfer/status_reply.h"

namespace {

constexpr std::size_t PollBufferSize = 300;
// One tick takes at most this much; whatever waits beyond it is left for
// the next tick, so a flood cannot hold the window.
constexpr int MaxDatagramsPerPoll = 64;
constexpr unsigned MaxPollMilliseconds = 20;
// Polls without a datagram after which the controller counts as gone.
constexpr int MissedPollLimit = 50;
constexpr std::size_t AutorunSettingOffset = 24;

void TakeStatusReply(Zarvo& controller, const std::uint8_t* datagram, std::size_t length) {
    StatusReport report;
    if (!ReadStatusReply(datagram, length, report)) return;
    std::copy(report.debugRegisters.begin(), report.debugRegisters.end(), controller.debugRegisters);
    std::copy(report.debugFloats.begin(), report.debugFloats.end(), controller.debugFloats);
    // The date's text costs more than the rest of a reply: it is made again
    // only when the macro changed or the window asked for it afresh.
    if (controller.deviceMacroText.empty() || report.macroTime != controller.macroTime ||
        report.macroWords != controller.macroWords)
        controller.deviceMacroText = DescribeDeviceMacro(report.macroTime, report.macroWords);
    controller.macroRunning = report.running;
    controller.macroAutorun = report.autorun;
    controller.macroEnabled = report.enabled;
    controller.macroTime = report.macroTime;
    controller.macroWords = report.macroWords;
    ++controller.statusReplies;
}

void TakeDatagram(Zarvo& controller, const std::uint8_t* datagram, std::size_t length) {
    switch (GetU32(datagram + 4)) {
        case DeviceText:
            Window().AppendOutput(ReadDeviceText(datagram, length));
            break;
        case StatusQuery | AckFlag:
            TakeStatusReply(controller, datagram, length);
            break;
        case StartMacro | NackFlag:
            Window().ShowMessage("Error Starting Program.", wxEmptyString, wxOK | wxICON_ERROR, true);
            break;
        default:
            break;
    }
}

}  // namespace

void Zarvo::PollStatus() {
    // Each call has its own buffer: a refusal's message box runs further
    // polls nested inside this one.
    std::array<std::uint8_t, PollBufferSize> buffer{};
    const Deadline batchEnd = Deadline::After(MaxPollMilliseconds);
    for (int taken = 0; deviceSocket && taken < MaxDatagramsPerPoll && !batchEnd.Passed(); ++taken) {
        const platform::UdpSocket& socket = deviceSocket->handle;
        if (!socket.IsValid() || !socket.WaitReadable(0)) break;
        std::uint32_t sender = 0;
        const long length = socket.Receive(buffer.data(), buffer.size(), &sender);
        if (length < 1) break;
        // Only the controller's own datagrams count; others are foreign.
        if (sender != ipAddress || length < 8 || GetU32(buffer.data()) != PacketMagic) continue;
        TakeDatagram(*this, buffer.data(), static_cast<std::size_t>(length));
        // Any datagram of the controller's is a sign of life.
        missedPolls = 0;
        online = true;
    }
    if (currentController) {
        const auto query = MakeRequest<ShortMessageSize>(StatusQuery);
        SendToController(query.data(), query.size());
    }
    if (++missedPolls > MissedPollLimit) {
        online = false;
        missedPolls = 0;
    }
}

void Zarvo::ToggleRun() {
    const auto request = MakeRequest<ShortMessageSize>(macroRunning ? StopMacro : StartMacro);
    SendToController(request.data(), request.size());
}

void Zarvo::ToggleAutorun() {
    auto request = MakeRequest<RequestRecordSize>(SetAutorun);
    request[AutorunSettingOffset] = macroAutorun ? 0 : 1;
    SendToController(request.data(), request.size());
}
