#pragma once
// Reading the controller's stored macro back, 256 words at a time: the
// request, and the wait for its 528-byte reply with resends.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/flash_message.h"
#include "link/protocol.h"
#include "transfer/reply_line.h"

using BlockReplyBuffer = std::array<std::uint8_t, BlockMessageSize>;

constexpr std::size_t BlockDataSize = BlockWords * 2;

// How often a ReadBlock without a reply is sent again for the same offset.
constexpr int BlockReadResends = 3;

enum class BlockReply { Data, Refused, None };

// Reads blocks from one controller, pairing each reply with its request by
// the offset it names. A controller need not name it. Until one is known to
// (its reply to a block after the first named that block's offset) or known
// not to, a reply that repeats one already taken is set aside as a late or
// duplicated copy and the block is asked again; the copy is taken when a
// second request brings only a copy too. From a controller that names
// offsets, a reply for another offset is never taken; from one that names
// none, every reply is taken as it comes.
class BlockReader {
public:
    explicit BlockReader(ReplyLine& line);

    // Starts a reading of the image: nothing doubtful has happened in it yet.
    void StartReading();
    // Asks for the 256 words at the offset and waits about 0.55 s for the
    // reply, sending again up to BlockReadResends times while none comes.
    // Stale datagrams are dropped before each request; a refusal is an answer.
    // A reply for another offset does not end the wait.
    BlockReply Read(std::uint32_t wordOffset, ReadBlockReply& reply);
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
    bool Certain() const { return naming_ == OffsetNaming::Named ? allOffsetsMatched_ : !Doubtful(); }

private:
    // What the replies so far tell of the controller, for the reader's whole
    // life: a reply to a block after the first named its offset; or one named
    // another and copied no reply taken before, or two requests brought only
    // copies.
    enum class OffsetNaming { Unknown, Named, Unnamed };

    // Waits for the reply to one request; a copy of a reply taken for
    // another block that came meanwhile is kept in copy.
    BlockReply AwaitReply(std::uint32_t wordOffset, ReadBlockReply& reply, std::optional<BlockReplyBuffer>& copy);
    // Whether the reply is a copy of one this reading took for another block.
    bool RepeatsTakenReply(const BlockReplyBuffer& reply) const;
    BlockReply Take(const BlockReplyBuffer& received, ReadBlockReply& reply);

    ReplyLine& line_;
    bool resent_ = false;
    bool unaskedReply_ = false;
    OffsetNaming naming_ = OffsetNaming::Unknown;
    bool allOffsetsMatched_ = true;
    std::vector<BlockReplyBuffer> taken_;  // this reading's replies, while the controller's way is unknown
};
