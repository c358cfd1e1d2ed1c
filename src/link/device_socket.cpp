#include "link/device_socket.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include <wx/defs.h>

#include "link/adapter_table.h"
#include "link/message.h"
#include "link/protocol.h"
#include "link/round_trip_trace.h"
#include "platform/ipv4_text.h"

namespace {

constexpr std::size_t ResponseBufferSize = 1500;
constexpr unsigned ResponseWaitMilliseconds = 1000;
// More than a socket's receive buffer holds of short datagrams.
constexpr int MaxDroppedBeforeRequest = 4096;

// The head of a datagram received, nothing when it holds none.
std::optional<MessageHead> HeadOf(const std::uint8_t* datagram, long length) {
    return length > 0 ? DecodeHead(datagram, static_cast<std::size_t>(length)) : std::nullopt;
}

}  // namespace

bool SentByController(std::uint32_t senderAddress, std::uint16_t senderPort, std::uint32_t controller) {
    return senderAddress == controller && senderPort == DevicePort;
}

Outcome ShowTransportMessage(WindowSeam& window, const Outcome& outcome) {
    return window.ShowEnding(outcome, "Message", wxOK | wxCENTRE, false);
}

bool DeviceSocket::Open(const std::string& adapter) {
    handle.Close();
    const std::uint32_t local = platform::ParseIpv4(adapter);
    if (!handle.Create() || !handle.Bind(local, 0)) handle.Close();
    adapterAddress = adapter;
    broadcastAddress_.reset();
    return handle.IsValid();
}

const std::string& DeviceSocket::BroadcastAddress() const {
    if (!broadcastAddress_) {
        std::uint32_t addresses[MaxAdapters];
        std::uint32_t masks[MaxAdapters];
        const int count = ListAdapters(addresses, masks);
        broadcastAddress_ = platform::FormatIpv4(
            BroadcastAddressFor(platform::ParseIpv4(adapterAddress), addresses, masks, count));
    }
    return *broadcastAddress_;
}

void DeviceSocket::Close() {
    handle.Close();
    adapterAddress.clear();
    broadcastAddress_.reset();
}

bool DeviceSocket::Send(const void* buffer, std::size_t length, const std::string& destination) const {
    return Send(buffer, length, platform::ParseIpv4(destination));
}

bool DeviceSocket::Send(const void* buffer, std::size_t length, std::uint32_t destination) const {
    requestDestination_ = destination;
    if (trace) {
        const std::optional<MessageHead> head = DecodeHead(static_cast<const std::uint8_t*>(buffer), length);
        requestType_ = head ? head->msgType : 0;
        requestSent_ = std::chrono::steady_clock::now();
    }
    return handle.SendTo(buffer, length, requestDestination_, DevicePort) > 0;
}

int DeviceSocket::DropWaiting(std::uint32_t requestType) const {
    std::vector<std::uint8_t> discarded(ResponseBufferSize);
    int unanswered = 0;
    // Bounded, so a peer that never stops sending cannot hold the request back.
    for (int dropped = 0; dropped < MaxDroppedBeforeRequest && handle.IsValid() && handle.WaitReadable(0); ++dropped) {
        std::uint32_t sender = 0;
        std::uint16_t port = 0;
        const long length = handle.Receive(discarded.data(), discarded.size(), &sender, &port);
        const std::optional<MessageHead> head = HeadOf(discarded.data(), length);
        if (head && SentByController(sender, port, requestDestination_) && head->HasMagic() &&
            AnswersRequest(head->msgType, requestType))
            ++unanswered;
    }
    return unanswered;
}

void DeviceSocket::TraceReply(std::uint32_t replyType, bool polled) const {
    if (!trace) return;
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - requestSent_;
    trace({platform::FormatIpv4(requestDestination_), requestType_, replyType, elapsed.count(), polled});
}

long DeviceSocket::ReceiveReply(std::uint8_t* buffer, std::size_t capacity, const Deadline& deadline) const {
    for (;;) {
        if (!WaitForDatagram(handle, deadline, window)) return 0;
        std::uint32_t sender = 0;
        std::uint16_t port = 0;
        const long length = handle.Receive(buffer, capacity, &sender, &port);
        const std::optional<MessageHead> head = HeadOf(buffer, length);
        if (head && SentByController(sender, port, requestDestination_) && head->HasMagic()) {
            TraceReply(head->msgType);
            return length;
        }
        // A stream of foreign datagrams cannot hold the wait past its deadline.
        if (deadline.Passed()) return 0;
    }
}

int DeviceSocket::AwaitAck(std::uint32_t msgType, const Deadline& deadline, std::uint32_t* resultCode) const {
    std::array<std::uint8_t, ShortMessageSize> reply{};
    for (;;) {
        const long length = ReceiveReply(reply.data(), reply.size(), deadline);
        if (length == 0) return NoReply;
        const std::optional<Acknowledgement> answer =
            DecodeAcknowledgement(reply.data(), static_cast<std::size_t>(length), msgType);
        if (answer) {
            *resultCode = answer->resultCode;
            return answer->positive ? PositiveReply : NegativeReply;
        }
    }
}

int DeviceSocket::WaitForAck(std::uint32_t msgType, int pollCount, std::uint32_t* resultCode) const {
    const unsigned attempts = pollCount < 0 ? 1u : static_cast<unsigned>(pollCount) + 1;
    const int reply = AwaitAck(msgType, Deadline::After(AttemptsWaitMilliseconds(attempts)), resultCode);
    if (reply == NoReply) ShowTransportMessage(window, {OutcomeKind::NoResponse, "No Response from Device. Please try again"});
    return reply;
}

int DeviceSocket::GetResponse(std::uint32_t msgType, std::uint32_t* resultCode, std::uint8_t* record,
                              std::size_t recordSize) const {
    std::vector<std::uint8_t> buffer(ResponseBufferSize, 0);
    *resultCode = 0;
    const Deadline deadline = Deadline::After(ResponseWaitMilliseconds);
    for (;;) {
        std::fill(buffer.begin(), buffer.end(), 0);
        const long received = ReceiveReply(buffer.data(), buffer.size(), deadline);
        if (received == 0) return NoReply;
        // The buffer is cleared before each receive: a short reply reads as zero past its end.
        const ShortMessage head = *DecodeShortMessage(buffer.data(), buffer.size());
        const std::uint32_t type = head.msgType;
        if (static_cast<std::size_t>(received) > recordSize)
            ShowTransportMessage(window, {OutcomeKind::Notice,
                                  wxString::Format("WARNING: GetResponse message size exceeds allocated buffer\n\tmsgType(0x)=%X, "
                                                   "result=%d, size=%d\n",
                                                   type, static_cast<int>(received), static_cast<int>(recordSize))});
        if (AnswersRequest(type, msgType)) {
            std::memcpy(record, buffer.data(), recordSize);
            *resultCode = head.value;
            return type == (msgType | AckFlag) ? PositiveReply : NegativeReply;
        }
    }
}
