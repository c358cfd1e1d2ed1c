#pragma once
// The way to one controller: its address, and a socket on the local adapter
// whose subnet holds it. Requests to the controller go out through it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "link/device_socket.h"

struct ControllerConnection {
    // The front-end the connection reports to: its waits keep it alive, its
    // boxes show there.
    explicit ControllerConnection(WindowSeam& window) : window(window) {}

    WindowSeam& window;
    std::unique_ptr<DeviceSocket> deviceSocket;  // closed when the controller goes
    std::uint32_t ipAddress = 0;                 // network byte order

    // Takes the controller's dotted address and opens a socket on the
    // adapter. A socket that cannot be bound stays attached, and using it
    // ends in the transport's time-out; false tells of it. The trace is
    // told of every reply the socket takes.
    bool Connect(const std::string& address, const std::string& adapter, RoundTripTrace trace = {});

    // Sends a request to the controller through its socket.
    bool SendToController(const void* buffer, std::size_t length) const;
    // The same for a request whose reply is awaited: datagrams already
    // waiting cannot answer it and are dropped first.
    bool SendRequest(const void* buffer, std::size_t length) const;
};
