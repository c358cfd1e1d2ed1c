#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include <wx/defs.h>

#include "link/message.h"
#include "link/protocol.h"
#include "link/status_message.h"
#include "link/wait.h"
#include "seam/window_seam.h"
#include "transfer/device_text.h"
#include "transfer/program_control.h"
#include "transfer/status_reply.h"
#include "transfer/transfer_message.h"

namespace {

constexpr std::size_t PollBufferSize = 300;
// One tick takes at most this much; whatever waits beyond it is left for
// the next tick, so a flood cannot hold the window.
constexpr int MaxDatagramsPerPoll = 64;
constexpr unsigned MaxPollMilliseconds = 20;
// Polls without a datagram after which the controller counts as gone.
constexpr int MissedPollLimit = 50;

void TakeStatusReply(ControllerStatus& status, const std::uint8_t* datagram, std::size_t length) {
    StatusReport report;
    if (!ReadStatusReply(datagram, length, report)) return;
    std::copy(report.debugRegisters.begin(), report.debugRegisters.end(), status.debugRegisters);
    std::copy(report.debugFloats.begin(), report.debugFloats.end(), status.debugFloats);
    // The date's text costs more than the rest of a reply: it is made again
    // only when the macro changed or the window asked for it afresh.
    if (status.deviceMacroText.empty() || report.macroTime != status.macroTime ||
        report.macroWords != status.macroWords)
        status.deviceMacroText = DescribeDeviceMacro(report.macroTime, report.macroWords);
    status.macroRunning = report.running;
    status.macroAutorun = report.autorun;
    status.macroEnabled = report.enabled;
    status.macroTime = report.macroTime;
    status.macroWords = report.macroWords;
    ++status.statusReplies;
}

Outcome TakeDatagram(WindowSeam& window, ControllerStatus& status, std::uint32_t msgType, const std::uint8_t* datagram,
                     std::size_t length) {
    switch (msgType) {
        case DeviceText:
            window.AppendOutput(ReadDeviceText(datagram, length));
            break;
        case StatusQuery | AckFlag:
            TakeStatusReply(status, datagram, length);
            break;
        case StartMacro | NackFlag: {
            return window.ShowEnding({OutcomeKind::Refused, "Error Starting Program."}, wxEmptyString,
                                     wxOK | wxICON_ERROR, true);
        }
        default:
            break;
    }
    return {};
}

}  // namespace

Outcome PollControllerStatus(const ControllerConnection& connection, ControllerStatus& status, bool askAgain) {
    // Each call has its own buffer: a refusal's message box runs further
    // polls nested inside this one.
    std::array<std::uint8_t, PollBufferSize> buffer{};
    Outcome outcome;
    const Deadline batchEnd = Deadline::After(MaxPollMilliseconds);
    for (int taken = 0; connection.deviceSocket && taken < MaxDatagramsPerPoll && !batchEnd.Passed(); ++taken) {
        // The receive itself does not wait: it says 0 when nothing is waiting.
        std::uint32_t sender = 0;
        std::uint16_t port = 0;
        const long length = connection.deviceSocket->handle.Receive(buffer.data(), buffer.size(), &sender, &port);
        if (length < 1) break;
        // Only the controller's own datagrams count; others are foreign.
        const std::optional<MessageHead> head = DecodeHead(buffer.data(), static_cast<std::size_t>(length));
        if (!SentByController(sender, port, connection.ipAddress) || !head || !head->HasMagic()) continue;
        connection.deviceSocket->TraceReply(head->msgType, true);
        const Outcome datagramOutcome =
            TakeDatagram(connection.window, status, head->msgType, buffer.data(), static_cast<std::size_t>(length));
        if (outcome.Done()) outcome = datagramOutcome;
        // Any datagram of the controller's is a sign of life.
        status.missedPolls = 0;
        status.online = true;
    }
    if (askAgain) {
        static const Datagram query = EncodeShortMessage({StatusQuery});
        connection.SendToController(query.data(), query.size());
    }
    if (++status.missedPolls > MissedPollLimit) {
        status.online = false;
        status.missedPolls = 0;
        if (outcome.Done()) outcome = {OutcomeKind::NoResponse, NoResponseText};
    }
    return outcome;
}

Outcome AwaitControllerStatus(const ControllerConnection& connection, ControllerStatus& status,
                              const std::function<bool(const ControllerStatus&)>& reached) {
    const Deadline deadline = Deadline::After(StatusTimeoutMilliseconds);
    bool answered = false;
    // Done once reached; a failure as the poll gave it; nothing while the wait goes on.
    const auto take = [&](bool askAgain) -> std::optional<Outcome> {
        const unsigned repliesBefore = status.statusReplies;
        const Outcome polled = PollControllerStatus(connection, status, askAgain);
        if (!polled.Done()) return polled;
        if (status.statusReplies == repliesBefore) return std::nullopt;
        answered = true;
        return reached(status) ? std::optional<Outcome>(polled) : std::nullopt;
    };
    std::optional<Outcome> ended = take(true);
    while (!ended && !deadline.Passed()) {
        // The window's pace: the controller is asked no more often than by the
        // window, but a reply is taken the moment it lands.
        const Deadline nextQuery = Deadline::After(StatusIntervalMilliseconds);
        while (!ended && connection.deviceSocket && WaitForDatagram(connection.deviceSocket->handle, nextQuery, connection.window))
            ended = take(false);
        if (ended) break;
        // A socket that could not be opened has nothing to wait for, but the pace is the same.
        Pause(static_cast<unsigned>(nextQuery.RemainingMicroseconds() / 1000), connection.window);
        ended = take(true);
    }
    if (ended) return *ended;
    if (answered) return {OutcomeKind::NoResponse, "the controller did not reach the asked state in time"};
    return {OutcomeKind::NoResponse, NoResponseText};
}

void SendRunRequest(const ControllerConnection& connection, bool run) {
    const Datagram request = EncodeShortMessage({run ? StartMacro : StopMacro});
    connection.SendToController(request.data(), request.size());
}

void SendAutorunSetting(const ControllerConnection& connection, bool on) {
    const Datagram request = EncodeSetAutorun(on);
    connection.SendToController(request.data(), request.size());
}
