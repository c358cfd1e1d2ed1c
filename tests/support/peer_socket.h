#pragma once
// A real UDP peer on the controller port, for tests that play the controller
// by hand: it takes the requests the program sends and answers them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/udp_socket.h"

using Bytes = std::vector<std::uint8_t>;

class PeerSocket {
public:
    // Binds the address (dotted) on DevicePort; fails the test when it cannot.
    explicit PeerSocket(const std::string& address = "127.0.0.1");

    // Waits up to timeoutMs for one datagram; empty when none came.
    Bytes Receive(int timeoutMs = 2000);
    // Every datagram that is waiting now.
    std::vector<Bytes> Drain();
    // Sends to the sender of the last datagram received, or to the given place.
    void Reply(const Bytes& datagram);
    void SendTo(const Bytes& datagram, const std::string& address, std::uint16_t port);

    std::uint32_t lastSenderAddress = 0;
    std::uint16_t lastSenderPort = 0;

private:
    platform::UdpSocket socket_;
};

// A datagram made of magic, type and value, with extra bytes after them.
Bytes Message(std::uint32_t msgType, std::uint32_t value = 0, std::size_t totalSize = 12);

// The message type of a datagram; 0 when it is too short to hold one.
std::uint32_t TypeOf(const Bytes& datagram);
