#include "support/fault_proxy.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "link/byte_order.h"
#include "link/message.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"

namespace {

constexpr long PollMicroseconds = 200;

std::uint32_t TypeOfDatagram(const Bytes& datagram) {
    const std::optional<MessageHead> head = DecodeHead(datagram.data(), datagram.size());
    return head ? head->msgType : 0;
}

bool Bound(platform::UdpSocket& socket, const std::string& address, std::uint16_t port) {
    return socket.Create() && socket.EnableAddressReuse() && socket.Bind(platform::ParseIpv4(address), port);
}

Bytes ReceiveFrom(const platform::UdpSocket& socket, std::uint32_t* sender = nullptr, std::uint16_t* port = nullptr) {
    if (!socket.WaitReadable(PollMicroseconds)) return {};
    Bytes datagram(65536);
    const long length = socket.Receive(datagram.data(), datagram.size(), sender, port);
    if (length <= 0) return {};
    datagram.resize(static_cast<std::size_t>(length));
    return datagram;
}

}  // namespace

Bytes Scrambled(Bytes datagram) {
    // An acknowledgement has no data: it turns into a refusal.
    if (datagram.size() >= 12 && datagram.size() <= 16) {
        PutU32(&datagram[4], GetU32(&datagram[4]) | NackFlag);
        PutU32(&datagram[8], 112);
    }
    for (std::size_t i = 16; i < datagram.size(); ++i) datagram[i] = static_cast<std::uint8_t>(~datagram[i]);
    return datagram;
}

FaultProxy::FaultProxy(const std::string& listenAddress, const std::string& controllerAddress,
                       const std::string& foreignAddress)
    : controller_(platform::ParseIpv4(controllerAddress)) {
    EXPECT_TRUE(Bound(listener_, listenAddress, DevicePort)) << "cannot bind " << listenAddress;
    EXPECT_TRUE(Bound(upstream_, listenAddress, 0));
    EXPECT_TRUE(Bound(foreign_, foreignAddress, 0)) << "cannot bind " << foreignAddress;
    EXPECT_TRUE(Bound(otherPort_, listenAddress, 0));
    requests_ = std::thread([this] { RelayRequests(); });
    replies_ = std::thread([this] { RelayReplies(); });
}

FaultProxy::~FaultProxy() {
    FinishFlood();
    stopping_ = true;
    requests_.join();
    replies_.join();
}

void FaultProxy::Damage(std::uint32_t replyType, ReplyFault fault, int first, int count,
                        std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.push_back({replyType, fault, first, first + count - 1, 0, delay});
}

void FaultProxy::DelayAndDuplicate(double lateShare, std::chrono::milliseconds maxDelay,
                                   std::chrono::milliseconds copyAfter) {
    std::lock_guard<std::mutex> lock(mutex_);
    busy_ = BusyNetwork{lateShare, maxDelay, copyAfter};
}

void FaultProxy::Flood(const Bytes& datagram, int times) {
    FinishFlood();
    flood_ = std::thread([this, datagram, times] {
        for (int i = 0; i < times && !stopping_; ++i) SendToLoader(foreign_, datagram);
    });
}

void FaultProxy::SendFromOtherPort(const Bytes& datagram) { SendToLoader(otherPort_, datagram); }

void FaultProxy::FinishFlood() {
    if (flood_.joinable()) flood_.join();
}

int FaultProxy::RepliesSeen(std::uint32_t replyType) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [type, count] : seen_)
        if (type == replyType) return count;
    return 0;
}

void FaultProxy::RelayRequests() {
    while (!stopping_) {
        std::uint32_t sender = 0;
        std::uint16_t port = 0;
        const Bytes request = ReceiveFrom(listener_, &sender, &port);
        if (request.empty()) continue;
        loaderAddress_ = sender;
        loaderPort_ = port;
        upstream_.SendTo(request.data(), request.size(), controller_, DevicePort);
    }
}

void FaultProxy::RelayReplies() {
    while (!stopping_) {
        const Bytes reply = ReceiveFrom(upstream_);
        if (!reply.empty()) Deliver(reply);
        std::vector<Delayed> due;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto now = std::chrono::steady_clock::now();
            for (auto it = delayed_.begin(); it != delayed_.end();) {
                if (it->due > now) {
                    ++it;
                    continue;
                }
                due.push_back(*it);
                it = delayed_.erase(it);
            }
        }
        for (const Delayed& held : due) listener_.SendTo(held.datagram.data(), held.datagram.size(), held.address, held.port);
    }
}

void FaultProxy::Deliver(const Bytes& reply) {
    const std::uint32_t type = TypeOfDatagram(reply);
    std::vector<ReplyFault> faults;
    std::chrono::milliseconds delay(0);
    std::optional<BusyNetwork> busy;
    std::chrono::microseconds busyDelay(0);
    bool busyLate = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        busy = busy_;
        if (busy) {
            busyLate = std::uniform_real_distribution<double>(0, 1)(random_) < busy->lateShare;
            const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(busy->maxDelay).count();
            busyDelay = std::chrono::microseconds(std::uniform_int_distribution<long long>(0, longest)(random_));
        }
        auto counted = std::find_if(seen_.begin(), seen_.end(), [&](const auto& entry) { return entry.first == type; });
        if (counted == seen_.end()) seen_.emplace_back(type, 1);
        else ++counted->second;
        for (Rule& rule : rules_) {
            if (rule.replyType != type) continue;
            ++rule.seen;
            if (rule.seen < rule.first || rule.seen > rule.last) continue;
            faults.push_back(rule.fault);
            delay = std::max(delay, rule.delay);
        }
    }
    bool deliver = true;
    for (ReplyFault fault : faults) {
        switch (fault) {
            case ReplyFault::Duplicate:
                SendToLoader(listener_, reply);
                break;
            case ReplyFault::Late:
                Hold(reply, delay);
                deliver = false;
                break;
            case ReplyFault::Lose:
                deliver = false;
                break;
            case ReplyFault::ForeignSender:
                SendToLoader(foreign_, Scrambled(reply));
                break;
            case ReplyFault::OtherPort:
                SendToLoader(otherPort_, Scrambled(reply));
                break;
            case ReplyFault::WrongMagic: {
                Bytes damaged = Scrambled(reply);
                PutU32(&damaged[0], PacketMagic ^ 0x01000000u);
                SendToLoader(listener_, damaged);
                break;
            }
        }
    }
    if (deliver && busy) {
        const std::chrono::microseconds at = busyLate ? busyDelay : std::chrono::microseconds(0);
        Hold(reply, at);
        Hold(reply, at + busy->copyAfter);
        return;
    }
    if (deliver) SendToLoader(listener_, reply);
}

void FaultProxy::Hold(const Bytes& reply, std::chrono::steady_clock::duration delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    delayed_.push_back({std::chrono::steady_clock::now() + delay, reply, loaderAddress_, loaderPort_});
}

void FaultProxy::SendToLoader(const platform::UdpSocket& from, const Bytes& datagram) {
    from.SendTo(datagram.data(), datagram.size(), loaderAddress_, loaderPort_);
}
