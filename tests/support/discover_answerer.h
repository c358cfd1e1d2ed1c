#pragma once
// A controller played by hand: it hears the scan's Discover broadcasts on
// loopback and answers one of them with the datagrams a test gives, from a
// thread of its own while the scan listens.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "discovery/discover_devices.h"
#include "link/protocol.h"
#include "support/peer_socket.h"

// One reply and where it comes from. By default from the address it names
// (when that is a loopback address; else from the answerer's own) and the
// controller port, as a controller sends it.
struct DiscoverAnswer {
    DiscoverAnswer(Bytes datagram);  // NOLINT: a reply as its controller sends it
    DiscoverAnswer(Bytes datagram, std::string sender, std::uint16_t port = DevicePort);

    Bytes datagram;
    std::string sender;
    std::uint16_t port = DevicePort;
};

// The request index that stands for every request: each is answered.
constexpr std::size_t EveryRequest = SIZE_MAX;

// Which of the scan's requests are answered, and how.
struct AnswerPlan {
    // The request of that index (0: the first), as if the replies to the ones
    // before were lost, or every request.
    std::size_t answeredRequest = 0;
    // How many requests to take before the answerer is done: one round's.
    std::size_t requests = DiscoverSends;
    // A pause before each reply to every request after the first, as a
    // network that delivers them one by one.
    unsigned pauseMicroseconds = 0;
};

class DiscoverAnswerer {
public:
    // Listens on the address (loopback's broadcast address by default) before
    // returning; answers the request of that index (0: the first), as if the
    // replies to the ones before were lost, or every request.
    explicit DiscoverAnswerer(std::vector<DiscoverAnswer> replies, const std::string& address = "127.255.255.255",
                              std::size_t answeredRequest = 0);
    DiscoverAnswerer(std::vector<DiscoverAnswer> replies, const std::string& address, const AnswerPlan& plan);
    ~DiscoverAnswerer();
    DiscoverAnswerer(const DiscoverAnswerer&) = delete;
    DiscoverAnswerer& operator=(const DiscoverAnswerer&) = delete;

    // Waits until the scan's requests are in; the first request heard
    // (empty when none came), and all of them.
    Bytes Request();
    const std::vector<Bytes>& Requests();
    std::uint32_t RequestSender();

private:
    void Finish();
    void Answer(unsigned pauseMicroseconds);

    PeerSocket peer_;
    std::vector<DiscoverAnswer> replies_;
    // A socket per place replies come from other than the listener, bound
    // before the scan starts.
    std::map<std::pair<std::string, std::uint16_t>, std::unique_ptr<platform::UdpSocket>> senders_;
    std::vector<Bytes> requests_;
    std::thread thread_;
};

// A positive Discover reply of 32 bytes naming the address, with the
// hardware word and serial number.
Bytes DiscoverReply(const std::string& address, std::uint32_t hardwareWord, std::uint32_t serialNumber);

// The replies of count controllers on loopback, at 127.secondOctet.x.y (250
// to each x), each with its index as serial number.
std::vector<DiscoverAnswer> ManyControllers(std::size_t count, int secondOctet);
