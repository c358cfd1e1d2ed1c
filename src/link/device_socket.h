#pragma once
// One UDP socket bound to one local adapter, through which requests go to
// controllers on DevicePort and their replies come back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/udp_socket.h"

// Results of the waits.
constexpr int PositiveReply = 0;
constexpr int NegativeReply = -1;
constexpr int NoReply = -2;

class DeviceSocket {
public:
    platform::UdpSocket handle;    // invalid while no socket is open
    std::string adapterAddress;    // dotted address the socket is bound to
    std::string broadcastAddress;  // the adapter subnet's broadcast address; 0.0.0.0 when unknown

    DeviceSocket() = default;
    DeviceSocket(const DeviceSocket&) = delete;
    DeviceSocket& operator=(const DeviceSocket&) = delete;
    ~DeviceSocket() { Close(); }

    // (Re)opens the socket on the adapter with a port the system picks.
    bool Open(const std::string& adapter);
    // Closes the socket and forgets the texts; the owner then lets the object go.
    void Close();
    // One datagram to DevicePort at the destination; true when any byte went.
    bool Send(const void* buffer, std::size_t length, const std::string& destination) const;
    // Waits pollCount + 1 attempts for the 12-byte reply to a request of msgType.
    int WaitForAck(std::uint32_t msgType, int pollCount, std::uint32_t* resultCode) const;
    // Waits up to about a second for the record reply to a request of msgType
    // and copies its first recordSize bytes.
    int GetResponse(std::uint32_t msgType, std::uint32_t* resultCode, std::uint8_t* record,
                    std::size_t recordSize) const;
};
