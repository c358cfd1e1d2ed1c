#pragma once
// The line a block reading talks over: requests out, replies in. The
// controller's socket in the program; a scripted controller in the fuzz
// targets, which play every order of replies without waiting for time.

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/device_socket.h"
#include "link/wait.h"

class ReplyLine {
public:
    virtual ~ReplyLine() = default;
    virtual void Send(const std::uint8_t* request, std::size_t length) = 0;
    // One datagram into the buffer; 0 when none came before the deadline.
    virtual long Receive(std::uint8_t* buffer, std::size_t capacity, const Deadline& deadline) = 0;
    // Drops the datagrams already waiting; how many were replies, positive or
    // negative, to requests of the type.
    virtual int DropWaiting(std::uint32_t requestType) = 0;
};

// The controller's own socket; with none, nothing ever arrives.
class SocketLine final : public ReplyLine {
public:
    SocketLine(const DeviceSocket* socket, std::string controllerAddress);
    void Send(const std::uint8_t* request, std::size_t length) override;
    long Receive(std::uint8_t* buffer, std::size_t capacity, const Deadline& deadline) override;
    int DropWaiting(std::uint32_t requestType) override;

private:
    const DeviceSocket* socket_;
    std::string controllerAddress_;
};
