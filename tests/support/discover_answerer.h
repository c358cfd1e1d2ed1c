#pragma once
// A controller played by hand: it hears the scan's Discover broadcast on
// loopback and answers with the datagrams a test gives, from a thread of
// its own while the scan polls.

#include <string>
#include <thread>
#include <vector>

#include "support/peer_socket.h"

class DiscoverAnswerer {
public:
    // Listens on the address (loopback's broadcast address by default) before returning.
    explicit DiscoverAnswerer(std::vector<Bytes> replies, const std::string& address = "127.255.255.255");
    ~DiscoverAnswerer();
    DiscoverAnswerer(const DiscoverAnswerer&) = delete;
    DiscoverAnswerer& operator=(const DiscoverAnswerer&) = delete;

    // Waits until the answers are out; the request heard (empty when none came).
    const Bytes& Request();
    std::uint32_t RequestSender();

private:
    void Finish();

    PeerSocket peer_;
    std::vector<Bytes> replies_;
    Bytes request_;
    std::thread thread_;
};

// A positive Discover reply of 32 bytes naming the address, with the
// hardware word and serial number.
Bytes DiscoverReply(const std::string& address, std::uint32_t hardwareWord, std::uint32_t serialNumber);
