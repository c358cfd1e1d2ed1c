#include "discovery/discover_devices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include <wx/defs.h>

#include "discovery/discovery_reply.h"
#include "link/adapter_table.h"
#include "link/device_socket.h"
#include "link/message.h"
#include "link/wait.h"
#include "platform/clock.h"
#include "platform/ipv4_text.h"
#include "seam/window_seam.h"

namespace {

// Every adapter is listened to this long, whatever answers; the Discover goes
// out this many times, evenly within it, so one lost datagram hides no one.
constexpr unsigned ListenMilliseconds = 100;
// What one adapter may still hand over once the listening is over: more than
// its socket's queue can hold, yet a flood cannot keep the scan going.
constexpr int MaxQueuedReplies = 4096;

// One adapter's part of the scan: its socket, and the controllers heard on
// it in the order their replies were read.
class AdapterProbe {
public:
    AdapterProbe(std::string adapter, const HeardSink& heard) : adapter_(std::move(adapter)), heard_(heard) {
        socket_.Open(adapter_);
        // Linux refuses a send to a broadcast address without this permission.
        socket_.handle.EnableBroadcast();
        subnetBroadcast_ = platform::ParseIpv4(socket_.broadcastAddress);
    }

    void SendDiscover() const {
        static const auto request = MakeRequest<ShortMessageSize>(Discover);
        socket_.Send(request.data(), request.size(), socket_.broadcastAddress);
    }

    // Reads the replies waiting on the socket, at most limit of them.
    void TakeWaiting(int limit) {
        for (int taken = 0; taken < limit && socket_.handle.WaitReadable(0); ++taken) {
            std::array<std::uint8_t, DiscoveryReplySize> reply{};
            const long length = socket_.handle.Receive(reply.data(), reply.size());
            if (length <= 0) continue;
            std::optional<DeviceInfo> device =
                DecodeDiscoveryReply(reply.data(), static_cast<std::size_t>(length), adapter_, subnetBroadcast_);
            if (!device || !listed_.insert(device->texts[IpAddressText]).second) continue;
            if (heard_) heard_(*device);
            devices_.push_back(*device);
        }
    }

    const platform::UdpSocket& Socket() const { return socket_.handle; }
    std::vector<DeviceInfo>& Devices() { return devices_; }

private:
    std::string adapter_;
    const HeardSink& heard_;
    DeviceSocket socket_;
    std::uint32_t subnetBroadcast_ = 0;
    std::set<std::string> listed_;
    std::vector<DeviceInfo> devices_;
};

// Listens on every adapter until the deadline, reading replies as they land.
void Listen(std::vector<std::unique_ptr<AdapterProbe>>& probes, const Deadline& until) {
    std::vector<const platform::UdpSocket*> sockets;
    for (const auto& probe : probes) sockets.push_back(&probe->Socket());
    while (!until.Passed()) {
        // With no socket open there is nothing to read, but the time is the same.
        if (!WaitForAnyDatagram(sockets, until)) Pause(static_cast<unsigned>(until.RemainingMicroseconds() / 1000));
        // One reply each in turn, so a busy adapter cannot starve the others.
        for (const auto& probe : probes) probe->TakeWaiting(1);
    }
}

}  // namespace

Outcome DiscoverDevices(const DeviceSink& addDevice, std::vector<std::string>* unscannedAdapters,
                        const HeardSink& heard) {
    const platform::FineTimerResolution fineTimer;
    const std::vector<platform::SystemAdapter> system = platform::QuerySystemAdapters();
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    const int count = FillAdapterTable(system, addresses, masks);
    if (unscannedAdapters) {
        unscannedAdapters->clear();
        for (const std::uint32_t address : AdaptersBeyondTable(system))
            unscannedAdapters->push_back(platform::FormatIpv4(address));
    }
    if (count <= 0) {
        const Outcome noAdapter(OutcomeKind::NoResponse, "ERROR: Network Adapter could not be found");
        Window().ShowMessage(noAdapter, wxEmptyString, wxOK | wxICON_ERROR, true);
        return noAdapter;
    }
    std::vector<std::unique_ptr<AdapterProbe>> probes;
    for (int i = count - 1; i >= 0; --i)
        probes.push_back(std::make_unique<AdapterProbe>(platform::FormatIpv4(addresses[i]), heard));
    // Each adapter hears its Discovers at the same moments within the one window.
    for (unsigned send = 0; send < DiscoverSends; ++send) {
        for (const auto& probe : probes) probe->SendDiscover();
        Listen(probes, Deadline::After(ListenMilliseconds / DiscoverSends));
    }
    // Replies that landed as the window closed are still taken; then the
    // sockets close, and anything later is never read.
    for (const auto& probe : probes) {
        probe->TakeWaiting(MaxQueuedReplies);
        for (DeviceInfo& device : probe->Devices()) addDevice(device);
    }
    return {};
}

std::string UnscannedAdaptersNotice(const std::vector<std::string>& adapters) {
    std::string names;
    for (const std::string& adapter : adapters) names += (names.empty() ? "" : ", ") + adapter;
    return "NOTE: The scan covers the first " + std::to_string(MaxAdapters) + " network adapters only; not scanned: " +
           names;
}
