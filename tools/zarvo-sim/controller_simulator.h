#pragma once
// The controller's side of the protocol, without sockets: a request in,
// the replies out. The server feeds it datagrams and sends what it returns.

#include <cstdint>
#include <string>
#include <vector>

#include "sim_options.h"

using Datagram = std::vector<std::uint8_t>;

// The macro held in the controller's flash.
struct StoredMacro {
    std::vector<std::uint16_t> words;  // empty: no macro stored
    std::uint32_t kind = 0;            // C or BASIC macro, as the download announced it
    std::uint32_t fileTime = 0;        // seconds since 1970, as the download announced it
    bool autorun = false;
};

class ControllerSimulator {
public:
    explicit ControllerSimulator(SimOptions options);

    // The replies to one datagram, in the order they go out.
    std::vector<Datagram> Handle(const Datagram& request);

    const SimOptions& Options() const { return options_; }
    const StoredMacro& Stored() const { return stored_; }
    void Store(StoredMacro macro) { stored_ = std::move(macro); }
    bool Running() const { return running_; }

private:
    Datagram DiscoveryReply() const;

    SimOptions options_;
    StoredMacro stored_;
    bool running_ = false;
};
