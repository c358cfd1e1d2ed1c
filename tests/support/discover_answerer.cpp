#include "support/discover_answerer.h"

#include <chrono>
#include <cstring>

#include <gtest/gtest.h>

#include "discovery/discover_devices.h"
#include "link/discovery_message.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"

namespace {

// The address a reply names, as dotted text.
std::string NamedAddress(const Bytes& reply) {
    if (reply.size() < 12) return {};
    std::uint32_t address;
    std::memcpy(&address, &reply[8], sizeof address);
    return platform::FormatIpv4(address);
}

// Whether a socket can be bound to the address here: loopback hosts only.
bool Bindable(const std::string& address) {
    const std::uint32_t value = platform::ParseIpv4(address);
    std::uint8_t octets[4];
    std::memcpy(octets, &value, sizeof octets);
    return value != platform::kInvalidAddress && octets[0] == 127 && address != "127.255.255.255";
}

}  // namespace

DiscoverAnswer::DiscoverAnswer(Bytes datagram) : DiscoverAnswer(datagram, NamedAddress(datagram)) {}

DiscoverAnswer::DiscoverAnswer(Bytes datagram, std::string sender, std::uint16_t port)
    : datagram(std::move(datagram)), sender(std::move(sender)), port(port) {}

DiscoverAnswerer::DiscoverAnswerer(std::vector<DiscoverAnswer> replies, const std::string& address,
                                   std::size_t answeredRequest)
    : DiscoverAnswerer(std::move(replies), address, AnswerPlan{answeredRequest}) {}

DiscoverAnswerer::DiscoverAnswerer(std::vector<DiscoverAnswer> replies, const std::string& address,
                                   const AnswerPlan& plan)
    : peer_(address), replies_(std::move(replies)) {
    for (const DiscoverAnswer& reply : replies_) {
        auto& socket = senders_[{reply.sender, reply.port}];
        if (socket || !Bindable(reply.sender)) continue;
        socket = std::make_unique<platform::UdpSocket>();
        EXPECT_TRUE(socket->Create() && socket->EnableAddressReuse() &&
                    socket->Bind(platform::ParseIpv4(reply.sender), reply.port))
            << "cannot bind " << reply.sender << ":" << reply.port;
    }
    thread_ = std::thread([this, plan] {
        // The scan's requests come within a tenth of a second of each other.
        for (int timeoutMs = 5000; requests_.size() < plan.requests; timeoutMs = 1000) {
            const Bytes request = peer_.Receive(timeoutMs);
            if (request.empty()) return;
            requests_.push_back(request);
            if (plan.answeredRequest == EveryRequest || requests_.size() == plan.answeredRequest + 1)
                Answer(requests_.size() == 1 ? 0 : plan.pauseMicroseconds);
        }
    });
}

void DiscoverAnswerer::Answer(unsigned pauseMicroseconds) {
    for (const DiscoverAnswer& reply : replies_) {
        if (pauseMicroseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(pauseMicroseconds));
        const auto sender = senders_.find({reply.sender, reply.port});
        if (sender == senders_.end() || !sender->second) {
            peer_.Reply(reply.datagram);
            continue;
        }
        sender->second->SendTo(reply.datagram.data(), reply.datagram.size(), peer_.lastSenderAddress,
                               peer_.lastSenderPort);
    }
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
    DiscoverRecord reply;
    reply.address = platform::ParseIpv4(address);
    reply.hardwareWord = hardwareWord;
    reply.serialNumber = serialNumber;
    return EncodeDiscoverReply(reply);
}

std::vector<DiscoverAnswer> ManyControllers(std::size_t count, int secondOctet) {
    std::vector<DiscoverAnswer> replies;
    for (std::size_t host = 0; host < count; ++host)
        replies.push_back(DiscoverReply("127." + std::to_string(secondOctet) + "." + std::to_string(host / 250) + "." +
                                            std::to_string(host % 250 + 1),
                                        0x0102ABCD, static_cast<std::uint32_t>(host)));
    return replies;
}
