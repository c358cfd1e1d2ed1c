#include "link/zarvo.h"

#include "platform/ipv4_text.h"

std::unique_ptr<Zarvo> currentController;

Zarvo::Zarvo() : fileWildcard("Zarvo Macro|*.bas;*.c;*.hnc|All Files (*.*)|*.*||") {}

bool Zarvo::SendToController(const void* buffer, std::size_t length) const {
    return deviceSocket && deviceSocket->Send(buffer, length, platform::FormatIpv4(ipAddress));
}

bool Zarvo::SendRequest(const void* buffer, std::size_t length) const {
    if (deviceSocket) deviceSocket->DropWaiting();
    return SendToController(buffer, length);
}
