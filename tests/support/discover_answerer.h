#pragma once
// A controller played by hand: it hears the scan's Discover broadcasts on
// loopback and answers one of them with the datagrams a test gives, from a
// thread of its own while the scan listens.

#include <string>
#include <thread>
#include <vector>

#include "support/peer_socket.h"

class DiscoverAnswerer {
public:
    // Listens on the address (loopback's broadcast address by default) before
    // returning; answers the request of that index (0: the first), as if the
    // replies to the ones before were lost.
    explicit DiscoverAnswerer(std::vector<Bytes> replies, const std::string& address = "127.255.255.255",
                              std::size_t answeredRequest = 0);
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

    PeerSocket peer_;
    std::vector<Bytes> replies_;
    std::vector<Bytes> requests_;
    std::thread thread_;
};

// A positive Discover reply of 32 bytes naming the address, with the
// hardware word and serial number.
Bytes DiscoverReply(const std::string& address, std::uint32_t hardwareWord, std::uint32_t serialNumber);
