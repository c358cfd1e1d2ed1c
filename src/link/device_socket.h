#pragma once
// One UDP socket bound to one local adapter, through which requests go to
// controllers on DevicePort and their replies come back.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <wx/string.h>

#include "link/round_trip_trace.h"
#include "link/wait.h"
#include "platform/udp_socket.h"
#include "seam/outcome.h"
#include "seam/window_seam.h"

// Results of the waits.
constexpr int PositiveReply = 0;
constexpr int NegativeReply = -1;
constexpr int NoReply = -2;

// The time a wait of the given number of polling attempts has always lasted:
// a little over a millisecond each (1001 attempts: about 1.1 s).
constexpr unsigned AttemptsWaitMilliseconds(unsigned attempts) { return attempts * 11 / 10; }

// Whether a datagram came from the controller at the address (network byte
// order): from that address and from DevicePort, where it listens and answers.
bool SentByController(std::uint32_t senderAddress, std::uint16_t senderPort, std::uint32_t controller);

class DeviceSocket {
public:
    platform::UdpSocket handle;    // invalid while no socket is open
    std::string adapterAddress;    // dotted address the socket is bound to
    RoundTripTrace trace;          // told of each reply to a request; nobody when empty
    WindowSeam& window;            // kept alive while a reply is awaited, and shown the transport's boxes

    explicit DeviceSocket(WindowSeam& window) : window(window) {}
    DeviceSocket(const DeviceSocket&) = delete;
    DeviceSocket& operator=(const DeviceSocket&) = delete;
    ~DeviceSocket() { Close(); }

    // (Re)opens the socket on the adapter with a port the system picks.
    bool Open(const std::string& adapter);
    // Closes the socket and forgets the texts; the owner then lets the object go.
    void Close();
    // The adapter subnet's broadcast address; 0.0.0.0 when unknown. Looked up
    // among the system's adapters when first asked: the listing is the
    // dearest part of opening a socket, and a session's socket never asks.
    const std::string& BroadcastAddress() const;
    // One datagram to DevicePort at the destination; true when any byte went.
    // The waits that follow take replies from that destination only.
    bool Send(const void* buffer, std::size_t length, const std::string& destination) const;
    // The same to an address in network byte order.
    bool Send(const void* buffer, std::size_t length, std::uint32_t destination) const;
    // Drops every datagram already waiting: none of them can answer the
    // request about to go out. Returns how many of them were replies, positive
    // or negative, to requests of the type from the last request's
    // destination: replies nobody waited for.
    int DropWaiting(std::uint32_t requestType = 0) const;
    // Waits about 1.1 ms per attempt of pollCount + 1 for the 12-byte reply to
    // a request of msgType; tells the user when none came.
    int WaitForAck(std::uint32_t msgType, int pollCount, std::uint32_t* resultCode) const;
    // The same until the deadline, without telling the user.
    int AwaitAck(std::uint32_t msgType, const Deadline& deadline, std::uint32_t* resultCode) const;
    // Waits up to a second for the record reply to a request of msgType and
    // copies its first recordSize bytes.
    int GetResponse(std::uint32_t msgType, std::uint32_t* resultCode, std::uint8_t* record,
                    std::size_t recordSize) const;
    // Waits until the deadline for a datagram of the last request's
    // destination (SentByController) that carries the magic; others are
    // dropped as foreign. Its
    // length, or 0 when the deadline passed first. Longer datagrams than the
    // buffer are consumed and count as nothing.
    long ReceiveReply(std::uint8_t* buffer, std::size_t capacity, const Deadline& deadline) const;

    // Tells the round-trip trace, when there is one, of a reply to the last
    // request; polled: it was taken at a later poll, so the time is an upper bound.
    void TraceReply(std::uint32_t replyType, bool polled = false) const;

private:
    mutable std::optional<std::string> broadcastAddress_;

    mutable std::uint32_t requestDestination_ = 0;  // network byte order
    // For the round-trip trace: the last request's type and when it went.
    mutable std::uint32_t requestType_ = 0;
    mutable std::chrono::steady_clock::time_point requestSent_{};
};

// The transport's own message box: caption "Message", no parent. Gives
// the outcome back, marked as shown.
Outcome ShowTransportMessage(WindowSeam& window, const Outcome& outcome);
