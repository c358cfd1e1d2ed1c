#include "link/controller_connection.h"

#include <utility>

#include "platform/ipv4_text.h"

bool ControllerConnection::Connect(const std::string& address, const std::string& adapter, RoundTripTrace trace) {
    ipAddress = platform::ParseIpv4(address);
    deviceSocket = std::make_unique<DeviceSocket>(window);
    deviceSocket->trace = std::move(trace);
    return deviceSocket->Open(adapter);
}

bool ControllerConnection::SendToController(const void* buffer, std::size_t length) const {
    return deviceSocket && deviceSocket->Send(buffer, length, ipAddress);
}

bool ControllerConnection::SendRequest(const void* buffer, std::size_t length) const {
    if (deviceSocket) deviceSocket->DropWaiting();
    return SendToController(buffer, length);
}
