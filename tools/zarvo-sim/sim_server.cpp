#include "sim_server.h"

#include <algorithm>
#include <cstdio>

#include "link/protocol.h"
#include "platform/adapters.h"
#include "platform/ipv4_text.h"

std::uint32_t SubnetBroadcast(std::uint32_t address) {
    for (const platform::SystemAdapter& adapter : platform::QuerySystemAdapters())
        for (const platform::Ipv4Assignment& assignment : adapter.addresses)
            if ((assignment.address & assignment.mask) == (address & assignment.mask))
                return address | ~assignment.mask;
    return address | ~platform::ParseIpv4("255.0.0.0");
}

namespace {

std::string Hex(const Datagram& datagram) {
    std::string text;
    char byte[4];
    for (std::uint8_t value : datagram) {
        std::snprintf(byte, sizeof byte, "%02X ", value);
        text += byte;
    }
    return text;
}

}  // namespace

SimServer::SimServer(SimOptions options)
    : verbose_(options.verbose),
      simulator_(std::move(options)),
      dropper_(simulator_.Options().dropPercent, simulator_.Options().dropSeed) {
    simulator_.SetTextSink([this](const Datagram& text) { SendToStatusPeer(text); });
}

SimServer::~SimServer() {
    Stop();
    // Its texts go out through this server's socket.
    simulator_.EndMacro();
}

bool SimServer::Bind(std::string& error, bool hearBroadcasts) {
    const std::string& bindText = simulator_.Options().bindAddress;
    const std::uint32_t address = platform::ParseIpv4(bindText);
    if (address == platform::kInvalidAddress && bindText != "255.255.255.255") {
        error = "not an IPv4 address: " + bindText;
        return false;
    }
    if (!unicast_.Create() || !unicast_.EnableAddressReuse() || !unicast_.Bind(address, DevicePort)) {
        error = "cannot bind " + bindText + ":" + std::to_string(DevicePort);
        return false;
    }
    if (address != 0 && hearBroadcasts) {
        const std::uint32_t subnet = SubnetBroadcast(address);
        if (!broadcast_.Create() || !broadcast_.EnableAddressReuse() || !broadcast_.Bind(subnet, DevicePort)) {
            error = "cannot bind the broadcast address " + platform::FormatIpv4(subnet);
            return false;
        }
    }
    Locked([](ControllerSimulator& simulator) { simulator.PowerUp(); });
    return true;
}

void SimServer::Serve() {
    while (!stopping_) {
        // Both sockets at once, so that a request is answered the moment it
        // lands, as a controller does, not after a wait on the other socket.
        std::vector<const platform::UdpSocket*> sockets;
        AddSockets(sockets);
        ServeTurn(platform::WaitAnyReadable(sockets, 1000L * MillisecondsToNextText()));
    }
}

void SimServer::AddSockets(std::vector<const platform::UdpSocket*>& sockets) const {
    sockets.push_back(&unicast_);
    if (broadcast_.IsValid()) sockets.push_back(&broadcast_);
}

unsigned SimServer::MillisecondsToNextText() {
    // The wait ends in time for the pattern's next text, and often enough to
    // see a stop asked for from another thread.
    return std::min(100u, Locked([](ControllerSimulator& simulator) { return simulator.PatternMillisecondsToNextText(); }));
}

void SimServer::ServeTurn(bool readable) {
    // The pattern moves on first, so that a reply reports it as it is now.
    TickMacro();
    if (readable) {
        if (unicast_.WaitReadable(0)) ServeOnce(unicast_);
        if (broadcast_.IsValid() && broadcast_.WaitReadable(0)) ServeOnce(broadcast_);
    }
}

void SimServer::ServeOnce(const platform::UdpSocket& listener) {
    Datagram request(65536);
    std::uint32_t sender = 0;
    std::uint16_t port = 0;
    const long length = listener.Receive(request.data(), request.size(), &sender, &port);
    if (length <= 0) return;
    request.resize(static_cast<std::size_t>(length));
    Answer(request, sender, port);
}

void SimServer::Answer(const Datagram& request, std::uint32_t sender, std::uint16_t port) {
    if (dropper_.Drop()) return;
    RememberStatusPeer(request, sender, port);
    if (verbose_)
        std::fprintf(stderr, "zarvo-sim: %zu bytes from %s:%u: %s\n", request.size(),
                     platform::FormatIpv4(sender).c_str(), port, Hex(request).c_str());
    // Replies always leave from the unicast socket, so they come from the
    // controller's own address.
    const std::vector<Datagram> replies = Locked([&](ControllerSimulator& simulator) { return simulator.Handle(request); });
    for (const Datagram& reply : replies)
        if (!dropper_.Drop()) unicast_.SendTo(reply.data(), reply.size(), sender, port);
}

bool SimServer::Start(std::string& error) {
    if (!Bind(error)) return false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void SimServer::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}
