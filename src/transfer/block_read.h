#pragma once
// Reading the controller's stored macro back, 256 words at a time: the
// request, and the wait for its 528-byte reply with resends.

#include <array>
#include <cstdint>
#include <string>

#include "link/device_socket.h"
#include "link/protocol.h"

using BlockReplyBuffer = std::array<std::uint8_t, BlockMessageSize>;

// Offsets in a positive reply.
constexpr std::size_t StoredLengthOffset = 12;  // the stored macro's length in words
constexpr std::size_t BlockDataOffset = 16;
constexpr std::size_t BlockDataSize = BlockWords * 2;

// How often a ReadBlock without a reply is sent again for the same offset.
constexpr int BlockReadResends = 3;

enum class BlockReply { Data, Refused, None };

std::array<std::uint8_t, RequestRecordSize> ReadBlockRequest(std::uint32_t wordOffset);

// Reads blocks from one controller. A reply does not say which offset it
// answers, so a late or duplicated reply can be taken for the next block:
// doubtful tells the caller to trust what it read only when another reading
// agrees.
class BlockReader {
public:
    // socket may be null: nothing can arrive then.
    BlockReader(const DeviceSocket* socket, std::string controllerAddress);

    // Asks for the 256 words at the offset and waits about 0.55 s for the
    // reply, sending again up to BlockReadResends times while none comes.
    // Stale datagrams are dropped before each request; a refusal is an answer.
    BlockReply Read(std::uint32_t wordOffset, BlockReplyBuffer& reply);
    // Ends a reading: a reply that still comes, shortly after the last one
    // taken, answered nothing and makes the reading doubtful.
    void EndReading();

    // A request had to be sent again, or more replies came than were asked
    // for: some block may hold its neighbour's data.
    bool doubtful = false;

private:
    BlockReply AwaitReply(BlockReplyBuffer& reply) const;

    const DeviceSocket* socket_;
    std::string controllerAddress_;
};
