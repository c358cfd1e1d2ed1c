#pragma once
// A relay on the controller port between the loader and a controller (a
// simulator on another loopback address) that damages the controller's
// replies as a busy or hostile network does: duplicated, late, lost, from a
// foreign address or port, with a wrong magic, or drowned in a flood.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/udp_socket.h"
#include "support/peer_socket.h"

enum class ReplyFault {
    Duplicate,      // the reply arrives twice
    Late,           // the reply arrives after a delay
    Lose,           // the reply never arrives
    ForeignSender,  // a reply with other data arrives first from another address
    OtherPort,      // a reply with other data arrives first from another port of the controller's address
    WrongMagic,     // a reply with other data and a wrong magic arrives first
};

class FaultProxy {
public:
    // Listens on listenAddress (the controller address the loader uses) and
    // relays to the controller at controllerAddress; foreign datagrams come
    // from foreignAddress.
    FaultProxy(const std::string& listenAddress, const std::string& controllerAddress,
               const std::string& foreignAddress = "127.0.0.66");
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // Damages the replies of the type numbered first to first + count - 1,
    // counted from now (1: the next one).
    void Damage(std::uint32_t replyType, ReplyFault fault, int first, int count = 1,
                std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // From now on every reply comes twice, the copy copyAfter after it, and
    // the share lateShare of them come late, by a time drawn evenly up to
    // maxDelay (from a fixed seed, so a run can be repeated): a busy network.
    void DelayAndDuplicate(double lateShare, std::chrono::milliseconds maxDelay, std::chrono::milliseconds copyAfter);
    // Sends the datagram from the foreign address to the loader this many
    // times, as fast as it goes, on a thread of its own.
    void Flood(const Bytes& datagram, int times);
    // Sends the datagram to the loader from another port of the controller's address.
    void SendFromOtherPort(const Bytes& datagram);
    // Waits until a flood is out.
    void FinishFlood();
    // How many replies of the type went through or were damaged so far.
    int RepliesSeen(std::uint32_t replyType);

private:
    struct Rule {
        std::uint32_t replyType;
        ReplyFault fault;
        int first, last;  // numbers of the replies of that type, counted from the rule's start
        int seen;
        std::chrono::milliseconds delay;
    };
    struct Delayed {
        std::chrono::steady_clock::time_point due;
        Bytes datagram;
        // Where the loader listened when the reply came: a socket that
        // closed since does not receive it on its successor.
        std::uint32_t address;
        std::uint16_t port;
    };
    struct BusyNetwork {
        double lateShare;
        std::chrono::milliseconds maxDelay, copyAfter;
    };

    void RelayRequests();
    void RelayReplies();
    void Deliver(const Bytes& reply);
    // Holds the reply back until it is due, for the loader as it is now.
    void Hold(const Bytes& reply, std::chrono::steady_clock::duration delay);
    void SendToLoader(const platform::UdpSocket& from, const Bytes& datagram);

    platform::UdpSocket listener_;   // the controller address, as the loader sees it
    platform::UdpSocket upstream_;   // towards the real controller
    platform::UdpSocket foreign_;    // another host on the network
    platform::UdpSocket otherPort_;  // another program on the controller's host
    std::uint32_t controller_;
    std::atomic<std::uint32_t> loaderAddress_{0};
    std::atomic<std::uint16_t> loaderPort_{0};
    std::mutex mutex_;
    std::vector<Rule> rules_;
    std::vector<Delayed> delayed_;
    std::optional<BusyNetwork> busy_;
    std::mt19937 random_{2027};
    std::vector<std::pair<std::uint32_t, int>> seen_;
    std::atomic<bool> stopping_{false};
    std::thread requests_;
    std::thread replies_;
    std::thread flood_;
};

// The datagram with every byte after its 16-byte head inverted, and an
// acknowledgement turned into a refusal: what a damaged or foreign reply
// carries instead of the controller's.
Bytes Scrambled(Bytes datagram);
