#include "link/device_socket.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include <wx/defs.h>
#include <wx/string.h>

#include "link/adapter_table.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "platform/clock.h"
#include "platform/ipv4_text.h"
#include "seam/window_seam.h"

namespace {

constexpr long ReadinessTimeoutMicroseconds = 10;
constexpr std::size_t ResponseBufferSize = 1500;

// The transport's own boxes have the caption "Message" and no parent.
void ShowTransportMessage(const wxString& text) { Window().ShowMessage(text, "Message", wxOK | wxCENTRE, false); }

}  // namespace

bool DeviceSocket::Open(const std::string& adapter) {
    handle.Close();
    const std::uint32_t local = platform::ParseIpv4(adapter);
    if (!handle.Create() || !handle.Bind(local, 0)) handle.Close();
    adapterAddress = adapter;

    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    const int count = ListAdapters(addresses, masks);
    broadcastAddress = platform::FormatIpv4(BroadcastAddressFor(local, addresses, masks, count));
    return handle.IsValid();
}

void DeviceSocket::Close() {
    handle.Close();
    adapterAddress.clear();
    broadcastAddress.clear();
}

bool DeviceSocket::Send(const void* buffer, std::size_t length, const std::string& destination) const {
    return handle.SendTo(buffer, length, platform::ParseIpv4(destination), DevicePort) > 0;
}

int DeviceSocket::WaitForAck(std::uint32_t msgType, int pollCount, std::uint32_t* resultCode) const {
    for (long attempt = 1;; ++attempt) {
        std::array<std::uint8_t, ShortMessageSize> reply{};
        // Anything shorter than an acknowledgement carries no result code.
        if (handle.IsValid() && handle.WaitReadable(ReadinessTimeoutMicroseconds) &&
            handle.Receive(reply.data(), reply.size()) == static_cast<long>(reply.size())) {
            const std::uint32_t type = GetU32(&reply[4]);
            if (type == (msgType | AckFlag) || type == (msgType | NackFlag)) {
                *resultCode = GetU32(&reply[8]);
                return type == (msgType | AckFlag) ? PositiveReply : NegativeReply;
            }
        }
        if (attempt >= static_cast<long>(pollCount) + 1) {
            ShowTransportMessage("No Response from Device. Please try again");
            return NoReply;
        }
        platform::SleepMilliseconds(1);
    }
}

int DeviceSocket::GetResponse(std::uint32_t msgType, std::uint32_t* resultCode, std::uint8_t* record,
                              std::size_t recordSize) const {
    static const std::uint64_t frequency = platform::CounterFrequency();
    std::vector<std::uint8_t> buffer(ResponseBufferSize, 0);
    *resultCode = 0;
    const std::uint64_t start = platform::CounterNow();
    for (;;) {
        long received = 0;
        if (handle.IsValid() && handle.WaitReadable(ReadinessTimeoutMicroseconds)) {
            std::fill(buffer.begin(), buffer.end(), 0);
            received = handle.Receive(buffer.data(), buffer.size());
        }
        if (received > 0) {
            if (static_cast<std::size_t>(received) > recordSize) {
                const std::uint32_t type = GetU32(&buffer[4]);
                ShowTransportMessage(wxString::Format(
                    "WARNING: GetResponse message size exceeds allocated buffer\n\tmsgType(0x)=%X, result=%d, size=%d\n",
                    type, static_cast<int>(received), static_cast<int>(recordSize)));
            }
            const std::uint32_t type = GetU32(&buffer[4]);
            if (GetU32(&buffer[0]) == PacketMagic && (type == (msgType | AckFlag) || type == (msgType | NackFlag))) {
                std::memcpy(record, buffer.data(), recordSize);
                *resultCode = GetU32(&buffer[8]);
                return type == (msgType | AckFlag) ? PositiveReply : NegativeReply;
            }
        }
        // The deadline is checked after every attempt, so a steady stream of
        // foreign datagrams cannot hold the window past it. Datagrams with a
        // wrong magic are drained at once, without the pause.
        const std::uint64_t seconds = (platform::CounterNow() - start) / frequency;
        if (seconds * 1000.0 >= 1000.0) return NoReply;
        const bool wrongMagic = received > 0 && GetU32(&buffer[0]) != PacketMagic;
        if (!wrongMagic) platform::SleepMilliseconds(10);
    }
}
