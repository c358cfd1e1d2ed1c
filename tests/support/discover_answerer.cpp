#include "support/discover_answerer.h"

#include <cstring>

#include "discovery/discover_devices.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"

DiscoverAnswerer::DiscoverAnswerer(std::vector<Bytes> replies, const std::string& address, std::size_t answeredRequest)
    : peer_(address), replies_(std::move(replies)) {
    thread_ = std::thread([this, answeredRequest] {
        // The scan's requests come within a tenth of a second of each other.
        for (int timeoutMs = 5000; requests_.size() < DiscoverSends; timeoutMs = 1000) {
            const Bytes request = peer_.Receive(timeoutMs);
            if (request.empty()) return;
            requests_.push_back(request);
            if (requests_.size() == answeredRequest + 1)
                for (const Bytes& reply : replies_) peer_.Reply(reply);
        }
    });
}

DiscoverAnswerer::~DiscoverAnswerer() { Finish(); }

void DiscoverAnswerer::Finish() {
    if (thread_.joinable()) thread_.join();
}

Bytes DiscoverAnswerer::Request() {
    Finish();
    return requests_.empty() ? Bytes{} : requests_.front();
}

const std::vector<Bytes>& DiscoverAnswerer::Requests() {
    Finish();
    return requests_;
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
