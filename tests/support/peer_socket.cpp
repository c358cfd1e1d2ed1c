#include "support/peer_socket.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "link/message.h"
#include "link/protocol.h"
#include "platform/clock.h"
#include "platform/ipv4_text.h"

PeerSocket::PeerSocket(const std::string& address) {
    EXPECT_TRUE(socket_.Create());
    socket_.EnableAddressReuse();
    socket_.EnableBroadcast();
    EXPECT_TRUE(socket_.Bind(platform::ParseIpv4(address), DevicePort)) << "cannot bind " << address;
}

Bytes PeerSocket::Receive(int timeoutMs) {
    Bytes datagram(65536);
    const std::uint64_t deadline =
        platform::CounterNow() + platform::CounterFrequency() * static_cast<std::uint64_t>(timeoutMs) / 1000;
    while (platform::CounterNow() < deadline) {
        if (!socket_.WaitReadable(1000)) continue;
        const long length = socket_.Receive(datagram.data(), datagram.size(), &lastSenderAddress, &lastSenderPort);
        if (length > 0) {
            datagram.resize(static_cast<std::size_t>(length));
            return datagram;
        }
    }
    return {};
}

std::vector<Bytes> PeerSocket::Drain() {
    std::vector<Bytes> datagrams;
    for (Bytes datagram = Receive(50); !datagram.empty(); datagram = Receive(50)) datagrams.push_back(datagram);
    return datagrams;
}

void PeerSocket::Reply(const Bytes& datagram) {
    ASSERT_NE(lastSenderPort, 0) << "no datagram received to reply to";
    socket_.SendTo(datagram.data(), datagram.size(), lastSenderAddress, lastSenderPort);
}

void PeerSocket::SendTo(const Bytes& datagram, const std::string& address, std::uint16_t port) {
    socket_.SendTo(datagram.data(), datagram.size(), platform::ParseIpv4(address), port);
}

Bytes Message(std::uint32_t msgType, std::uint32_t value, std::size_t totalSize) {
    // Cut after the framing where the test asks for a datagram shorter than a message.
    Bytes datagram = EncodeFramed(msgType, value, std::max(totalSize, ShortMessageSize));
    datagram.resize(totalSize);
    return datagram;
}

std::uint32_t TypeOf(const Bytes& datagram) {
    const std::optional<MessageHead> head = DecodeHead(datagram.data(), datagram.size());
    return head ? head->msgType : 0;
}
