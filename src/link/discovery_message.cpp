/*
 * Converts a DiscoverRecord to and from the 32-byte answer to Discover, with one table of offsets
 * for both directions. The decoder hands back a record only once length, magic and type have all
 * passed.
 */
#include "link/discovery_message.h"

#include <cstring>

#include "link/byte_order.h"

namespace {

constexpr std::size_t AddressAt = 8;  // four octets, first octet first
constexpr std::size_t HardwareAt = 12;
constexpr std::size_t SerialAt = 16;
constexpr std::size_t MacAt = 24;

}  // namespace

Datagram EncodeDiscoverReply(const DiscoverRecord& reply) {
    Datagram datagram = EncodeFramed(Discover | AckFlag, 0, DiscoverReplySize);
    // Copied raw, not through PutU32, because the field already holds its octets in network order.
    std::memcpy(&datagram[AddressAt], &reply.address, sizeof reply.address);
    PutU32(&datagram[HardwareAt], reply.hardwareWord);
    PutU32(&datagram[SerialAt], reply.serialNumber);
    std::memcpy(&datagram[MacAt], reply.mac.data(), reply.mac.size());
    return datagram;
}

std::optional<DiscoverRecord> DecodeDiscoverReply(const std::uint8_t* datagram, std::size_t length) {
    const std::optional<MessageHead> head = DecodeHead(datagram, length);
    // The last field read ends at byte 24 + 6 = 30, so the 32-byte minimum covers every read
    // below.
    if (length < DiscoverReplySize || !head || !head->HasMagic() || head->msgType != (Discover | AckFlag))
        return std::nullopt;
    DiscoverRecord reply;
    std::memcpy(&reply.address, datagram + AddressAt, sizeof reply.address);
    reply.hardwareWord = GetU32(datagram + HardwareAt);
    reply.serialNumber = GetU32(datagram + SerialAt);
    std::memcpy(reply.mac.data(), datagram + MacAt, reply.mac.size());
    return reply;
}
