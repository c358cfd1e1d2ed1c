#include "discovery/discover_devices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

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

// Each adapter is listened to this long, whatever answers; the Discover goes
// out this many times, evenly within it, so one lost datagram hides no one.
constexpr unsigned ListenMilliseconds = 100;

// Sends the Discover into the adapter's subnet and listens for the replies;
// each controller is handed over once. The socket closes when the adapter
// is done, so a late reply is never read. The number of devices found.
int ProbeAdapter(const std::string& adapter, const DeviceSink& addDevice) {
    DeviceSocket socket;
    socket.Open(adapter);
    // Linux refuses a send to a broadcast address without this permission.
    socket.handle.EnableBroadcast();
    const auto request = MakeRequest<ShortMessageSize>(Discover);
    const std::uint32_t subnetBroadcast = platform::ParseIpv4(socket.broadcastAddress);
    std::set<std::string> listed;
    for (unsigned send = 0; send < DiscoverSends; ++send) {
        socket.Send(request.data(), request.size(), socket.broadcastAddress);
        const Deadline nextSend = Deadline::After(ListenMilliseconds / DiscoverSends);
        while (WaitForDatagram(socket.handle, nextSend)) {
            // Every reply that is waiting, however many controllers answered.
            std::array<std::uint8_t, DiscoveryReplySize> reply{};
            const long length = socket.handle.Receive(reply.data(), reply.size());
            if (length <= 0) continue;
            std::optional<DeviceInfo> device =
                DecodeDiscoveryReply(reply.data(), static_cast<std::size_t>(length), adapter, subnetBroadcast);
            if (device && listed.insert(device->texts[IpAddressText]).second) addDevice(*device);
            if (nextSend.Passed()) break;
        }
    }
    return static_cast<int>(listed.size());
}

}  // namespace

int DiscoverDevices(const DeviceSink& addDevice) {
    const platform::FineTimerResolution fineTimer;
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    const int count = ListAdapters(addresses, masks);
    if (count <= 0) {
        Window().ShowMessage("ERROR: Network Adapter could not be found", wxEmptyString, wxOK | wxICON_ERROR, true);
        return 0;
    }
    int found = 0;
    for (int i = count - 1; i >= 0; --i) found += ProbeAdapter(platform::FormatIpv4(addresses[i]), addDevice);
    return found;
}
