#pragma once
// Reading the controller's stored macro back, 256 words at a time: the
// request, and the poll for its 528-byte reply.

#include <array>
#include <cstdint>

#include "link/device_socket.h"
#include "link/protocol.h"

using BlockReplyBuffer = std::array<std::uint8_t, BlockMessageSize>;

// Offsets in a positive reply.
constexpr std::size_t StoredLengthOffset = 12;  // the stored macro's length in words
constexpr std::size_t BlockDataOffset = 16;
constexpr std::size_t BlockDataSize = BlockWords * 2;

enum class BlockReply { Data, Refused, None };

std::array<std::uint8_t, RequestRecordSize> ReadBlockRequest(std::uint32_t wordOffset);

// Polls up to 501 times, a millisecond apart, for the reply to a ReadBlock
// request. Other datagrams, and positive replies too short to hold a block,
// are dropped. socket may be null: nothing can arrive then.
BlockReply ReceiveBlockReply(const DeviceSocket* socket, BlockReplyBuffer& reply);
