#include "transfer/reply_line.h"

SocketLine::SocketLine(const DeviceSocket* socket, std::string controllerAddress)
    : socket_(socket), controllerAddress_(std::move(controllerAddress)) {}

void SocketLine::Send(const std::uint8_t* request, std::size_t length) {
    if (socket_) socket_->Send(request, length, controllerAddress_);
}

long SocketLine::Receive(std::uint8_t* buffer, std::size_t capacity, const Deadline& deadline) {
    return socket_ ? socket_->ReceiveReply(buffer, capacity, deadline) : 0;
}

int SocketLine::DropWaiting(std::uint32_t requestType) { return socket_ ? socket_->DropWaiting(requestType) : 0; }
