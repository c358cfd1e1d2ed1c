#pragma once
// Reading the controller's stored macro back, 256 words at a time: the
// request, and the wait for its 528-byte reply with resends.

#include <array>
#include <cstdint>
#include <string>

#include "link/protocol.h"
#include "transfer/reply_line.h"

using BlockReplyBuffer = std::array<std::uint8_t, BlockMessageSize>;

// Offsets in a positive reply.
constexpr std::size_t ReplyOffsetOffset = 8;    // the word offset answered, where the controller fills it in
constexpr std::size_t StoredLengthOffset = 12;  // the stored macro's length in words
constexpr std::size_t BlockDataOffset = 16;
constexpr std::size_t BlockDataSize = BlockWords * 2;

// How often a ReadBlock without a reply is sent again for the same offset.
constexpr int BlockReadResends = 3;

enum class BlockReply { Data, Refused, None };

std::array<std::uint8_t, RequestRecordSize> ReadBlockRequest(std::uint32_t wordOffset);

// Reads blocks from one controller. A controller need not say which offset
// a reply answers, so a late or duplicated reply can be taken for the next
// block. A controller that does say it (its reply to a later block carried
// that block's offset) has every reply checked against its request.
class BlockReader {
public:
    explicit BlockReader(ReplyLine& line);

    // Starts a reading of the image: nothing doubtful has happened in it yet.
    void StartReading();
    // Asks for the 256 words at the offset and waits about 0.55 s for the
    // reply, sending again up to BlockReadResends times while none comes.
    // Stale datagrams are dropped before each request; a refusal is an answer.
    BlockReply Read(std::uint32_t wordOffset, BlockReplyBuffer& reply);
    // Ends a reading. A reply that came beyond those asked for answered
    // nothing, so some block may hold its neighbour's data: after a doubtful
    // reading it listens a little for one, after a clean one it only looks
    // at what has already arrived.
    void EndReading();
    // Listens a little for replies nobody asked for; one makes the reading doubtful.
    void ListenForLateReplies();
    // Waits until the controller has been quiet for a while, dropping what
    // still comes, so that the next reading starts on a quiet line.
    void AwaitQuietLine();

    // A request of this reading was sent again, or more replies came than
    // were asked for.
    bool Doubtful() const { return resent_ || unaskedReply_; }
    // Whether every block of this reading is known to be the block asked for:
    // from a controller that names offsets, every reply named its request's;
    // from one that does not, nothing doubtful happened.
    bool Certain() const { return repliesCarryOffset_ ? allOffsetsMatched_ : !Doubtful(); }

private:
    BlockReply AwaitReply(std::uint32_t wordOffset, BlockReplyBuffer& reply);

    ReplyLine& line_;
    bool resent_ = false;
    bool unaskedReply_ = false;
    bool repliesCarryOffset_ = false;  // learned for the whole upload
    bool allOffsetsMatched_ = true;
};
