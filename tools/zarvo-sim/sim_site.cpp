#include "sim_site.h"

#include <algorithm>
#include <map>

#include "link/protocol.h"
#include "platform/ipv4_text.h"

SimOptions SiteControllerOptions(const SimOptions& site, std::uint32_t index) {
    SimOptions options = site;
    options.controllers = 1;
    if (site.controllers == 1) return options;
    // The options were checked: every address of the site exists.
    options.bindAddress = platform::FormatIpv4(AddressAfter(platform::ParseIpv4(site.bindAddress), index).value_or(0));
    options.advertisedAddress.clear();
    options.serialNumber = site.serialNumber + index;
    // The Ethernet address's last three bytes count up too.
    const std::uint32_t nic = ((site.mac[3] << 16) | (site.mac[4] << 8) | site.mac[5]) + index;
    options.mac[3] = static_cast<std::uint8_t>(nic >> 16);
    options.mac[4] = static_cast<std::uint8_t>(nic >> 8);
    options.mac[5] = static_cast<std::uint8_t>(nic);
    if (!site.flashPath.empty()) options.flashPath = site.flashPath + "." + options.bindAddress;
    return options;
}

SimSite::SimSite(const SimOptions& options) {
    for (std::uint32_t index = 0; index < options.controllers; ++index)
        controllers_.push_back(std::make_unique<SimServer>(SiteControllerOptions(options, index)));
}

SimSite::~SimSite() { Stop(); }

bool SimSite::Bind(std::string& error) {
    // A lone controller listens for itself, on every address too.
    if (controllers_.size() == 1) return controllers_.front()->Bind(error);
    std::map<std::uint32_t, SubnetListener*> bySubnet;
    for (const auto& controller : controllers_) {
        if (!controller->Bind(error, false)) return false;
        const std::uint32_t address = platform::ParseIpv4(controller->Locked([](ControllerSimulator& simulator) {
            return simulator.Options().bindAddress;
        }));
        const std::uint32_t broadcast = SubnetBroadcast(address);
        if (address == broadcast) {
            error = "the controllers' addresses run into the broadcast address " + platform::FormatIpv4(broadcast);
            return false;
        }
        SubnetListener*& listener = bySubnet[broadcast];
        if (!listener) {
            subnets_.push_back(std::make_unique<SubnetListener>());
            listener = subnets_.back().get();
            platform::UdpSocket& socket = listener->socket;
            if (!socket.Create() || !socket.EnableAddressReuse() || !socket.Bind(broadcast, DevicePort)) {
                error = "cannot bind the broadcast address " + platform::FormatIpv4(broadcast);
                return false;
            }
        }
        listener->controllers.push_back(controller.get());
    }
    return true;
}

void SimSite::Serve() {
    if (controllers_.size() == 1) return controllers_.front()->Serve();
    std::vector<const platform::UdpSocket*> sockets;
    for (const auto& controller : controllers_) controller->AddSockets(sockets);
    for (const auto& subnet : subnets_) sockets.push_back(&subnet->socket);
    while (!stopping_) {
        unsigned wait = 100;
        for (const auto& controller : controllers_) wait = std::min(wait, controller->MillisecondsToNextText());
        const bool readable = platform::WaitAnyReadable(sockets, 1000L * wait);
        for (const auto& controller : controllers_) controller->ServeTurn(readable);
        if (readable)
            for (const auto& subnet : subnets_) HandBroadcast(*subnet);
    }
}

void SimSite::HandBroadcast(SubnetListener& listener) {
    if (!listener.socket.WaitReadable(0)) return;
    Datagram request(65536);
    std::uint32_t sender = 0;
    std::uint16_t port = 0;
    const long length = listener.socket.Receive(request.data(), request.size(), &sender, &port);
    if (length <= 0) return;
    request.resize(static_cast<std::size_t>(length));
    const std::size_t count = listener.controllers.size();
    const std::size_t first = answerOrder_() % count;
    for (std::size_t turn = 0; turn < count; ++turn)
        listener.controllers[(first + turn) % count]->Answer(request, sender, port);
}

bool SimSite::Start(std::string& error) {
    if (!Bind(error)) return false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void SimSite::RequestStop() {
    stopping_ = true;
    if (controllers_.size() == 1) controllers_.front()->RequestStop();
}

void SimSite::Stop() {
    RequestStop();
    if (thread_.joinable()) thread_.join();
}
