#include "discovery/discover_devices.h"

#include <array>
#include <cstdint>
#include <cstdlib>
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
#include "platform/environment.h"
#include "platform/ipv4_text.h"
#include "seam/window_seam.h"

namespace {

// Every adapter is listened to this long, whatever answers; the Discover goes
// out this many times, evenly within it, so one lost datagram hides no one.
constexpr unsigned ListenMilliseconds = 100;
// What one reply may cost of a receive queue: Linux counts the kernel's whole
// buffer, some 768 bytes for the reply's 32.
constexpr int QueuedReplyBytes = 1024;
// Room in each adapter's socket for every reply to every Discover of a round
// from as many controllers as a scan lists, should they all answer at once.
constexpr int ReceiveBufferBytes = static_cast<int>(MaxScanDevices * DiscoverSends) * QueuedReplyBytes;
// What one adapter may still hand over once the listening is over: more than
// the scan lists, yet a flood cannot keep the scan going.
constexpr int MaxQueuedReplies = 2 * static_cast<int>(MaxScanDevices);
constexpr int RepliesPerTurn = 64;

// The receive queue the scan asks of its sockets. Tests set
// ZARVO_TEST_SCAN_RCVBUF (bytes) to give it one as small as a network card
// with little memory may leave it, so that replies are lost.
int ScanReceiveBuffer() {
    const std::optional<std::string> forced = platform::EnvironmentValue("ZARVO_TEST_SCAN_RCVBUF");
    const long bytes = forced ? std::strtol(forced->c_str(), nullptr, 10) : 0;
    return bytes > 0 && bytes < ReceiveBufferBytes ? static_cast<int>(bytes) : ReceiveBufferBytes;
}

// How many controllers the scan lists so far, and how many it left out.
struct DeviceCount {
    std::size_t listed = 0;
    std::size_t leftOut = 0;
};

// One adapter's part of the scan: its socket, and the controllers heard on
// it in the order their replies were read.
class AdapterProbe {
public:
    AdapterProbe(WindowSeam& window, const AdapterSubnet& subnet, int receiveBuffer, DeviceCount& count)
        : subnet_(subnet), count_(count), socket_(window) {
        socket_.Open(platform::FormatIpv4(subnet_.address));
        // Linux refuses a send to a broadcast address without this permission.
        socket_.handle.EnableBroadcast();
        socket_.handle.SetReceiveBuffer(receiveBuffer);
        // The system may grant less than asked (Linux: net.core.rmem_max).
        granted_ = socket_.handle.ReceiveBuffer();
        if (granted_ <= 0) granted_ = receiveBuffer;
    }

    void SendDiscover() const {
        static const Datagram request = EncodeShortMessage({Discover});
        socket_.Send(request.data(), request.size(), socket_.BroadcastAddress());
    }

    void StartRound() {
        dropsAtStart_ = socket_.handle.DroppedDatagrams();
        readInRound_ = 0;
        foundInRound_ = 0;
    }

    // The replies the round just over lost on this adapter, as far as it can
    // tell: those the system dropped where it counts them. Elsewhere a round
    // that read enough to have filled half the queue may have lost some, and
    // a round after it that finds new controllers shows it did: their number
    // stands for the loss.
    std::size_t RoundLoss(unsigned round) const {
        const std::optional<std::uint32_t> drops = socket_.handle.DroppedDatagrams();
        if (drops && dropsAtStart_) return *drops - *dropsAtStart_;
        const bool mayHaveOverflowed = readInRound_ * static_cast<std::size_t>(QueuedReplyBytes) >=
                                       static_cast<std::size_t>(granted_) / 2;
        if (!mayHaveOverflowed) return 0;
        return round == 0 ? 1 : foundInRound_;
    }

    // Reads the replies waiting on the socket, at most limit of them.
    void TakeWaiting(int limit) {
        for (int taken = 0; taken < limit && socket_.handle.WaitReadable(0); ++taken) {
            std::array<std::uint8_t, DiscoverReplySize> reply{};
            std::uint32_t sender = 0;
            std::uint16_t port = 0;
            const long length = socket_.handle.Receive(reply.data(), reply.size(), &sender, &port);
            if (length <= 0) continue;
            ++readInRound_;
            std::optional<DeviceInfo> device =
                DecodeScanReply(reply.data(), static_cast<std::size_t>(length), subnet_, sender, port);
            if (!device || !listed_.insert(device->texts[IpAddressText]).second) continue;
            ++foundInRound_;
            if (count_.listed == MaxScanDevices) {
                ++count_.leftOut;
                continue;
            }
            ++count_.listed;
            devices_.push_back(*device);
        }
    }

    const platform::UdpSocket& Socket() const { return socket_.handle; }
    std::vector<DeviceInfo>& Devices() { return devices_; }

private:
    AdapterSubnet subnet_;
    DeviceCount& count_;
    DeviceSocket socket_;
    int granted_ = 0;
    std::optional<std::uint32_t> dropsAtStart_;
    std::size_t readInRound_ = 0;
    std::size_t foundInRound_ = 0;
    std::set<std::string> listed_;
    std::vector<DeviceInfo> devices_;
};

using Probes = std::vector<std::unique_ptr<AdapterProbe>>;

// Listens on every adapter until the deadline, reading replies as they land.
void Listen(Probes& probes, const Deadline& until, WindowSeam& window) {
    std::vector<const platform::UdpSocket*> sockets;
    for (const auto& probe : probes) sockets.push_back(&probe->Socket());
    while (!until.Passed()) {
        // With no socket open there is nothing to read, but the time is the same.
        if (!WaitForAnyDatagram(sockets, until, window))
            Pause(static_cast<unsigned>(until.RemainingMicroseconds() / 1000), window);
        // A few replies each in turn, so a busy adapter cannot starve the
        // others and a flood is read as fast as it comes.
        for (const auto& probe : probes) probe->TakeWaiting(RepliesPerTurn);
    }
}

// One round: the Discovers and the window of listening, then whatever
// landed as it closed. The replies it lost, over all adapters.
std::size_t ScanRound(Probes& probes, unsigned round, WindowSeam& window) {
    for (const auto& probe : probes) probe->StartRound();
    // Each adapter hears its Discovers at the same moments within the one window.
    for (unsigned send = 0; send < DiscoverSends; ++send) {
        for (const auto& probe : probes) probe->SendDiscover();
        Listen(probes, Deadline::After(ListenMilliseconds / DiscoverSends), window);
    }
    std::size_t lost = 0;
    for (const auto& probe : probes) {
        probe->TakeWaiting(MaxQueuedReplies);
        lost += probe->RoundLoss(round);
    }
    return lost;
}

}  // namespace

Outcome DiscoverDevices(WindowSeam& window, const DeviceSink& addDevice, ScanNotes* notes) {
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
        return window.ShowEnding({OutcomeKind::NoResponse, "ERROR: Network Adapter could not be found"}, wxEmptyString,
                                 wxOK | wxICON_ERROR, true);
    }
    DeviceCount devices;
    Probes probes;
    const int receiveBuffer = ScanReceiveBuffer();
    for (int i = count - 1; i >= 0; --i)
        probes.push_back(std::make_unique<AdapterProbe>(window, AdapterSubnet{addresses[i], masks[i]}, receiveBuffer, devices));
    // A round that lost replies may have lost a controller's every one: the
    // Discovers go out again, on the same sockets, until a round loses none.
    std::size_t lost = 0;
    for (unsigned round = 0; round < MaxScanRounds && (round == 0 || lost > 0); ++round) lost = ScanRound(probes, round, window);
    // Then the sockets close, and anything later is never read.
    for (const auto& probe : probes)
        for (DeviceInfo& device : probe->Devices()) addDevice(device);
    if (notes) notes->lostReplies = lost;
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

std::string LostRepliesNotice(std::size_t lostReplies) {
    return "the scan lost " + std::to_string(lostReplies) + " replies after " + std::to_string(MaxScanRounds) +
           " rounds of Discovers: some controllers may not be listed";
}
