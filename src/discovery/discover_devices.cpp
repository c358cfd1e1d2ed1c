#include "discovery/discover_devices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <wx/defs.h>

#include "discovery/discovery_reply.h"
#include "link/adapter_table.h"
#include "link/device_socket.h"
#include "link/message.h"
#include "platform/clock.h"
#include "platform/ipv4_text.h"
#include "seam/window_seam.h"

namespace {

constexpr long ReadinessTimeoutMicroseconds = 10;

// Sends one Discover into the adapter's subnet and listens for the polls of
// one adapter; the socket closes when the adapter is done, so a late reply is
// never read.
int ProbeAdapter(const std::string& adapter, const DeviceSink& addDevice) {
    DeviceSocket socket;
    socket.Open(adapter);
    // Linux refuses a send to a broadcast address without this permission.
    socket.handle.EnableBroadcast();
    const auto request = MakeRequest<ShortMessageSize>(Discover);
    socket.Send(request.data(), request.size(), socket.broadcastAddress);

    const std::uint32_t subnetBroadcast = platform::ParseIpv4(socket.broadcastAddress);
    int polls = 0;
    for (; polls < DiscoveryPolls; ++polls) {
        std::array<std::uint8_t, DiscoveryReplySize> reply{};
        if (socket.handle.IsValid() && socket.handle.WaitReadable(ReadinessTimeoutMicroseconds)) {
            const long length = socket.handle.Receive(reply.data(), reply.size());
            if (length > 0) {
                std::optional<DeviceInfo> device =
                    DecodeDiscoveryReply(reply.data(), static_cast<std::size_t>(length), adapter, subnetBroadcast);
                if (device) addDevice(*device);
            }
        }
        platform::SleepMilliseconds(1);
    }
    return polls;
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
    int polls = 0;
    for (int i = count - 1; i >= 0; --i) polls += ProbeAdapter(platform::FormatIpv4(addresses[i]), addDevice);
    return polls;
}
