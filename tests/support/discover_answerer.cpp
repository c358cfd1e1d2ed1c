#include "support/discover_answerer.h"

#include <cstring>

#include "link/byte_order.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"

DiscoverAnswerer::DiscoverAnswerer(std::vector<Bytes> replies, const std::string& address)
    : peer_(address), replies_(std::move(replies)) {
    thread_ = std::thread([this] {
        request_ = peer_.Receive(5000);
        if (request_.empty()) return;
        for (const Bytes& reply : replies_) peer_.Reply(reply);
    });
}

DiscoverAnswerer::~DiscoverAnswerer() { Finish(); }

void DiscoverAnswerer::Finish() {
    if (thread_.joinable()) thread_.join();
}

const Bytes& DiscoverAnswerer::Request() {
    Finish();
    return request_;
}

std::uint32_t DiscoverAnswerer::RequestSender() {
    Finish();
    return peer_.lastSenderAddress;
}

Bytes DiscoverReply(const std::string& address, std::uint32_t hardwareWord, std::uint32_t serialNumber) {
    Bytes reply = Message(Discover | AckFlag, 0, 32);
    const std::uint32_t controller = platform::ParseIpv4(address);
    std::memcpy(&reply[8], &controller, 4);  // network byte order, as the controller sends it
    PutU32(&reply[12], hardwareWord);
    PutU32(&reply[16], serialNumber);
    return reply;
}
