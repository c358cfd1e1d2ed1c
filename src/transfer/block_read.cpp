#include "transfer/block_read.h"

#include "link/byte_order.h"
#include "link/message.h"

namespace {

constexpr unsigned ReplyAttempts = 501;
// How long a reading listens for replies beyond those it asked for: a
// controller answers within a few milliseconds.
constexpr unsigned ExtraReplyMilliseconds = 20;

}  // namespace

std::array<std::uint8_t, RequestRecordSize> ReadBlockRequest(std::uint32_t wordOffset) {
    auto request = MakeRequest<RequestRecordSize>(ReadBlock, wordOffset);
    PutU32(&request[12], BlockWords);
    return request;
}

BlockReader::BlockReader(const DeviceSocket* socket, std::string controllerAddress)
    : socket_(socket), controllerAddress_(std::move(controllerAddress)) {}

BlockReply BlockReader::Read(std::uint32_t wordOffset, BlockReplyBuffer& reply) {
    const auto request = ReadBlockRequest(wordOffset);
    for (int send = 0; send <= BlockReadResends; ++send) {
        if (send > 0) doubtful = true;
        if (socket_) {
            if (socket_->DropWaiting(ReadBlock | AckFlag) > 0) doubtful = true;
            socket_->Send(request.data(), request.size(), controllerAddress_);
        }
        const BlockReply answer = AwaitReply(reply);
        if (answer != BlockReply::None) return answer;
    }
    return BlockReply::None;
}

BlockReply BlockReader::AwaitReply(BlockReplyBuffer& reply) const {
    if (!socket_) return BlockReply::None;
    const Deadline deadline = Deadline::After(AttemptsWaitMilliseconds(ReplyAttempts));
    for (;;) {
        const long length = socket_->ReceiveReply(reply.data(), reply.size(), deadline);
        if (length == 0) return BlockReply::None;
        const std::uint32_t type = GetU32(&reply[4]);
        if (type == (ReadBlock | NackFlag)) return BlockReply::Refused;
        // A positive reply without a whole block is no data.
        if (type == (ReadBlock | AckFlag) && length == static_cast<long>(reply.size())) return BlockReply::Data;
    }
}

void BlockReader::EndReading() {
    if (!socket_) return;
    BlockReplyBuffer extra;
    const Deadline deadline = Deadline::After(ExtraReplyMilliseconds);
    for (long length; (length = socket_->ReceiveReply(extra.data(), extra.size(), deadline)) > 0;)
        if (GetU32(&extra[4]) == (ReadBlock | AckFlag)) doubtful = true;
}
