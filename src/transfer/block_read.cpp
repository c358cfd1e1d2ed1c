#include "transfer/block_read.h"

#include "link/byte_order.h"
#include "link/message.h"
#include "platform/clock.h"

namespace {

constexpr int ReplyAttempts = 501;
constexpr long ReadinessTimeoutMicroseconds = 10;
constexpr long TypeEnd = 8;  // magic and type: enough to tell a refusal

}  // namespace

std::array<std::uint8_t, RequestRecordSize> ReadBlockRequest(std::uint32_t wordOffset) {
    auto request = MakeRequest<RequestRecordSize>(ReadBlock, wordOffset);
    PutU32(&request[12], BlockWords);
    return request;
}

BlockReply ReceiveBlockReply(const DeviceSocket* socket, BlockReplyBuffer& reply) {
    for (int attempt = 1;; ++attempt) {
        if (socket && socket->handle.IsValid() && socket->handle.WaitReadable(ReadinessTimeoutMicroseconds)) {
            const long length = socket->handle.Receive(reply.data(), reply.size());
            if (length >= TypeEnd) {
                const std::uint32_t type = GetU32(&reply[4]);
                if (type == (ReadBlock | NackFlag)) return BlockReply::Refused;
                if (type == (ReadBlock | AckFlag) && length == static_cast<long>(reply.size())) return BlockReply::Data;
            }
        }
        if (attempt >= ReplyAttempts) return BlockReply::None;
        platform::SleepMilliseconds(1);
    }
}
