#include "discovery/ask_device.h"

#include <array>
#include <cstdint>

#include "discovery/discover_devices.h"
#include "discovery/discovery_reply.h"
#include "link/device_socket.h"
#include "link/message.h"
#include "platform/ipv4_text.h"

namespace {

// As long as one adapter's part of a scan listens, with as many requests.
constexpr unsigned AnswerMilliseconds = 100;

}  // namespace

std::optional<DeviceInfo> AskDevice(WindowSeam& window, const std::string& address, const std::string& adapter,
                                    const RoundTripTrace& trace) {
    DeviceSocket socket(window);
    socket.trace = trace;
    if (!socket.Open(adapter)) return std::nullopt;
    const std::uint32_t subnetBroadcast = platform::ParseIpv4(socket.BroadcastAddress());
    static const Datagram request = EncodeShortMessage({Discover});
    for (unsigned send = 0; send < DiscoverSends; ++send) {
        socket.Send(request.data(), request.size(), address);
        const Deadline deadline = Deadline::After(AnswerMilliseconds / DiscoverSends);
        // Only a datagram from the address counts, and only a reply that names it.
        std::array<std::uint8_t, DiscoverReplySize> reply{};
        while (const long length = socket.ReceiveReply(reply.data(), reply.size(), deadline)) {
            const std::optional<DeviceInfo> device =
                DecodeDiscoveryReply(reply.data(), static_cast<std::size_t>(length), adapter, subnetBroadcast);
            if (device && device->texts[IpAddressText] == address) return device;
        }
    }
    return std::nullopt;
}
