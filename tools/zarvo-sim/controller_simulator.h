#pragma once
// The controller's side of the protocol, without sockets: a request in,
// the replies out. The server feeds it datagrams and sends what it returns.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sim_options.h"

using Datagram = std::vector<std::uint8_t>;

class ControllerSimulator {
public:
    explicit ControllerSimulator(SimOptions options);

    // The replies to one datagram, in the order they go out.
    std::vector<Datagram> Handle(const Datagram& request);

    const SimOptions& Options() const { return options_; }

private:
    Datagram DiscoveryReply() const;

    SimOptions options_;
};
