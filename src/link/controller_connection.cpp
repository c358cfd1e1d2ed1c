#include "link/controller_connection.h"

#include "platform/ipv4_text.h"

bool ControllerConnection::Connect(const std::string& address, const std::string& adapter) {
    ipAddress = platform::ParseIpv4(address);
    deviceSocket = std::make_unique<DeviceSocket>();
    return deviceSocket->Open(adapter);
}

bool ControllerConnection::SendToController(const void* buffer, std::size_t length) const {
    return deviceSocket && deviceSocket->Send(buffer, length, ipAddress);
}

bool ControllerConnection::SendRequest(const void* buffer, std::size_t length) const {
    if (deviceSocket) deviceSocket->DropWaiting();
    return SendToController(buffer, length);
}
