#include "transfer/block_read.h"

#include "link/byte_order.h"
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

std::array<std::uint8_t, RequestRecordSize> ReadBlockRequest(std::uint32_t wordOffset) {
    auto request = MakeRequest<RequestRecordSize>(ReadBlock, wordOffset);
    PutU32(&request[12], BlockWords);
    return request;
}

BlockReader::BlockReader(ReplyLine& line) : line_(line) {}

void BlockReader::StartReading() {
    resent_ = false;
    unaskedReply_ = false;
    allOffsetsMatched_ = true;
}

BlockReply BlockReader::Read(std::uint32_t wordOffset, BlockReplyBuffer& reply) {
    const auto request = ReadBlockRequest(wordOffset);
    for (int send = 0; send <= BlockReadResends; ++send) {
        if (send > 0) resent_ = true;
        if (line_.DropWaiting(ReadBlock) > 0) unaskedReply_ = true;
        line_.Send(request.data(), request.size());
        const BlockReply answer = AwaitReply(wordOffset, reply);
        if (answer != BlockReply::None) return answer;
    }
    return BlockReply::None;
}

BlockReply BlockReader::AwaitReply(std::uint32_t wordOffset, BlockReplyBuffer& reply) {
    const Deadline deadline = Deadline::After(AttemptsWaitMilliseconds(ReplyAttempts));
    for (;;) {
        const long length = line_.Receive(reply.data(), reply.size(), deadline);
        if (length == 0) return BlockReply::None;
        const std::uint32_t type = GetU32(&reply[4]);
        if (type == (ReadBlock | NackFlag)) return BlockReply::Refused;
        // A positive reply without a whole block is no data.
        if (type != (ReadBlock | AckFlag) || length != static_cast<long>(reply.size())) continue;
        const std::uint32_t answered = GetU32(&reply[ReplyOffsetOffset]);
        if (answered != wordOffset) {
            // The reply of a controller that names its offset answers another request.
            if (repliesCarryOffset_) {
                unaskedReply_ = true;
                continue;
            }
            allOffsetsMatched_ = false;
        } else if (wordOffset != 0) {
            repliesCarryOffset_ = true;
        }
        return BlockReply::Data;
    }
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
        const std::uint32_t type = GetU32(&extra[4]);
        if (type == (ReadBlock | AckFlag) || type == (ReadBlock | NackFlag)) unaskedReply_ = true;
    }
}

void BlockReader::AwaitQuietLine() {
    BlockReplyBuffer stale;
    const Deadline limit = Deadline::After(QuietLineLimitMilliseconds);
    while (!limit.Passed() &&
           line_.Receive(stale.data(), stale.size(), Deadline::After(QuietMilliseconds)) > 0) {
    }
}
