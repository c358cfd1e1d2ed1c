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
// Room in each adapter's socket for the replies of every controller a scan
// lists, should they all answer at once (a reply takes about a kilobyte of
// the queue).
constexpr int ReceiveBufferBytes = 8 << 20;
// What one adapter may still hand over once the listening is over: more than
// the scan lists, yet a flood cannot keep the scan going.
constexpr int MaxQueuedReplies = 2 * static_cast<int>(MaxScanDevices);
constexpr int RepliesPerTurn = 64;

// How many controllers the scan lists so far, and how many it left out.
struct DeviceCount {
    std::size_t listed = 0;
    std::size_t leftOut = 0;
};

// One adapter's part of the scan: its socket, and the controllers heard on
// it in the order their replies were read.
class AdapterProbe {
public:
    AdapterProbe(const AdapterSubnet& subnet, const HeardSink& heard, DeviceCount& count)
        : subnet_(subnet), heard_(heard), count_(count) {
        socket_.Open(platform::FormatIpv4(subnet_.address));
        // Linux refuses a send to a broadcast address without this permission.
        socket_.handle.EnableBroadcast();
        socket_.handle.SetReceiveBuffer(ReceiveBufferBytes);
    }

    void SendDiscover() const {
        static const Datagram request = EncodeShortMessage({Discover});
        socket_.Send(request.data(), request.size(), socket_.broadcastAddress);
    }

    // Reads the replies waiting on the socket, at most limit of them.
    void TakeWaiting(int limit) {
        for (int taken = 0; taken < limit && socket_.handle.WaitReadable(0); ++taken) {
            std::array<std::uint8_t, DiscoverReplySize> reply{};
            std::uint32_t sender = 0;
            std::uint16_t port = 0;
            const long length = socket_.handle.Receive(reply.data(), reply.size(), &sender, &port);
            if (length <= 0) continue;
            std::optional<DeviceInfo> device =
                DecodeScanReply(reply.data(), static_cast<std::size_t>(length), subnet_, sender, port);
            if (!device || !listed_.insert(device->texts[IpAddressText]).second) continue;
            if (count_.listed == MaxScanDevices) {
                ++count_.leftOut;
                continue;
            }
            ++count_.listed;
            if (heard_) heard_(*device);
            devices_.push_back(*device);
        }
    }

    const platform::UdpSocket& Socket() const { return socket_.handle; }
    std::vector<DeviceInfo>& Devices() { return devices_; }

private:
    AdapterSubnet subnet_;
    const HeardSink& heard_;
    DeviceCount& count_;
    DeviceSocket socket_;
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
        // A few replies each in turn, so a busy adapter cannot starve the
        // others and a flood is read as fast as it comes.
        for (const auto& probe : probes) probe->TakeWaiting(RepliesPerTurn);
    }
}

}  // namespace

Outcome DiscoverDevices(const DeviceSink& addDevice, ScanNotes* notes, const HeardSink& heard) {
    const platform::FineTimerResolution fineTimer;
    const std::vector<platform::SystemAdapter> system = platform::QuerySystemAdapters();
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    const int count = FillAdapterTable(system, addresses, masks);
    if (notes) {
        *notes = {};
        for (const std::uint32_t address : AdaptersBeyondTable(system))
            notes->unscannedAdapters.push_back(platform::FormatIpv4(address));
    }
    if (count <= 0) {
        const Outcome noAdapter(OutcomeKind::NoResponse, "ERROR: Network Adapter could not be found");
        Window().ShowMessage(noAdapter, wxEmptyString, wxOK | wxICON_ERROR, true);
        return noAdapter;
    }
    DeviceCount devices;
    std::vector<std::unique_ptr<AdapterProbe>> probes;
    for (int i = count - 1; i >= 0; --i)
        probes.push_back(std::make_unique<AdapterProbe>(AdapterSubnet{addresses[i], masks[i]}, heard, devices));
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
    if (notes) notes->devicesLeftOut = devices.leftOut;
    return {};
}

std::string UnscannedAdaptersNotice(const std::vector<std::string>& adapters) {
    std::string names;
    for (const std::string& adapter : adapters) names += (names.empty() ? "" : ", ") + adapter;
    return "NOTE: The scan covers the first " + std::to_string(MaxAdapters) + " network adapters only; not scanned: " +
           names;
}

std::string DevicesLeftOutNotice(std::size_t devicesLeftOut) {
    return "NOTE: The scan lists the first " + std::to_string(MaxScanDevices) + " controllers only; " +
           std::to_string(devicesLeftOut) + " more answered and are not listed";
}
