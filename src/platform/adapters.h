#pragma once
// The local IPv4 network adapters as the operating system lists them.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Ipv4Assignment {
    std::uint32_t address;  // network byte order
    std::uint32_t mask;     // network byte order
};

struct SystemAdapter {
    std::string name;
    std::vector<Ipv4Assignment> addresses;  // the adapter's IPv4 addresses, first one first
};

// The adapters in the system's order; empty when the list cannot be read.
// On POSIX one entry per interface that is up (aliases, whatever their
// label, and secondary addresses join their interface's entry); loopback is
// included.
std::vector<SystemAdapter> QuerySystemAdapters();

}  // namespace platform
