#include "transfer/block_read.h"

#include <algorithm>
#include <optional>

#include "link/message.h"

namespace {

constexpr unsigned ReplyAttempts = 501;
// How long a doubtful reading listens for replies beyond those it asked for:
// a controller answers within a few milliseconds.
constexpr unsigned ExtraReplyMilliseconds = 20;
// A quiet line: nothing for this long, waited for at most QuietLineLimit.
constexpr unsigned QuietMilliseconds = 50;
constexpr unsigned QuietLineLimitMilliseconds = 2000;

}  // namespace

BlockReader::BlockReader(ReplyLine& line) : line_(line) {}

void BlockReader::StartReading() {
    resent_ = false;
    unaskedReply_ = false;
    allOffsetsMatched_ = true;
    taken_.clear();
}

BlockReply BlockReader::Read(std::uint32_t wordOffset, ReadBlockReply& reply) {
    const Datagram request = EncodeReadBlockRequest({wordOffset});
    std::optional<BlockReplyBuffer> copy;
    int copyOnlyWaits = 0;
    for (int send = 0; send <= BlockReadResends; ++send) {
        if (send > 0) resent_ = true;
        if (line_.DropWaiting(ReadBlock) > 0) unaskedReply_ = true;
        line_.Send(request.data(), request.size());
        std::optional<BlockReplyBuffer> copyNow;
        const BlockReply answer = AwaitReply(wordOffset, reply, copyNow);
        if (answer != BlockReply::None) return answer;
        if (!copyNow) continue;
        copy = copyNow;
        // A controller that names offsets answers the request again with its
        // own; one that answers twice with only a copy names none, and this
        // block reads the same as an earlier one.
        if (++copyOnlyWaits == 2) {
            naming_ = OffsetNaming::Unnamed;
            break;
        }
    }
    if (!copy) return BlockReply::None;
    allOffsetsMatched_ = false;
    return Take(*copy, reply);
}

BlockReply BlockReader::AwaitReply(std::uint32_t wordOffset, ReadBlockReply& reply,
                                   std::optional<BlockReplyBuffer>& copy) {
    const Deadline deadline = Deadline::After(AttemptsWaitMilliseconds(ReplyAttempts));
    for (;;) {
        BlockReplyBuffer received;
        const long length = line_.Receive(received.data(), received.size(), deadline);
        if (length == 0) return BlockReply::None;
        const std::optional<MessageHead> head = DecodeHead(received.data(), static_cast<std::size_t>(length));
        if (head && head->msgType == (ReadBlock | NackFlag)) return BlockReply::Refused;
        // A positive reply without a whole block is no data.
        const std::optional<ReadBlockReply> data = DecodeReadBlockReply(received.data(), static_cast<std::size_t>(length));
        if (!data) continue;
        if (data->wordOffset == wordOffset) {
            if (wordOffset != 0) naming_ = OffsetNaming::Named;
            return Take(received, reply);
        }
        // The reply names another offset: it answers another request, unless
        // the controller names none.
        if (naming_ == OffsetNaming::Named) {
            unaskedReply_ = true;
            continue;
        }
        if (naming_ == OffsetNaming::Unknown) {
            if (RepeatsTakenReply(received)) {
                copy = received;
                continue;
            }
            if (copy) unaskedReply_ = true;  // the copy answered nothing
            // The first block's reply tells nothing: a stale one may name any offset.
            if (wordOffset != 0) naming_ = OffsetNaming::Unnamed;
        }
        allOffsetsMatched_ = false;
        return Take(received, reply);
    }
}

bool BlockReader::RepeatsTakenReply(const BlockReplyBuffer& reply) const {
    return std::find(taken_.begin(), taken_.end(), reply) != taken_.end();
}

BlockReply BlockReader::Take(const BlockReplyBuffer& received, ReadBlockReply& reply) {
    reply = *DecodeReadBlockReply(received.data(), received.size());
    // Copies are looked for only while the controller's way is unknown.
    if (naming_ == OffsetNaming::Unknown) taken_.push_back(received);
    else taken_.clear();
    return BlockReply::Data;
}

void BlockReader::EndReading() {
    if (Doubtful())
        ListenForLateReplies();
    else if (line_.DropWaiting(ReadBlock) > 0)
        unaskedReply_ = true;
}

void BlockReader::ListenForLateReplies() {
    BlockReplyBuffer extra;
    const Deadline deadline = Deadline::After(ExtraReplyMilliseconds);
    for (long length; (length = line_.Receive(extra.data(), extra.size(), deadline)) > 0;) {
        const std::optional<MessageHead> head = DecodeHead(extra.data(), static_cast<std::size_t>(length));
        if (head && AnswersRequest(head->msgType, ReadBlock)) unaskedReply_ = true;
    }
}

void BlockReader::AwaitQuietLine() {
    BlockReplyBuffer stale;
    const Deadline limit = Deadline::After(QuietLineLimitMilliseconds);
    while (!limit.Passed() &&
           line_.Receive(stale.data(), stale.size(), Deadline::After(QuietMilliseconds)) > 0) {
    }
}
