// zarvo-sim's handling of requests: any sequence of datagrams. Properties:
// every reply carries the magic and answers the request's type with a flag,
// in the size its type has; the stored macro changes only with a positive
// DownloadEnd; a block read back is the stored macro at the offset asked for.
#include <fuzzer/FuzzedDataProvider.h>

#include "controller_simulator.h"
#include "fuzz_check.h"
#include "link/discovery_message.h"
#include "link/flash_message.h"
#include "link/mem_specs_message.h"
#include "link/message.h"
#include "link/protocol.h"
#include "link/status_message.h"

namespace {

std::size_t ReplySize(std::uint32_t type) {
    switch (type) {
        case Discover | AckFlag:
            return DiscoverReplySize;
        case StatusQuery | AckFlag:
            return StatusReplySize;
        case ReadBlock | AckFlag:
            return BlockMessageSize;
        case MemSpecs | AckFlag:
        case MemSpecs | NackFlag:
            return MemSpecsReplySize;
        default:
            return ShortMessageSize;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    ControllerSimulator controller{SimOptions{}};
    static const std::uint32_t types[] = {Discover,  StatusQuery,   StartMacro,  StopMacro, MemSpecs,
                                          SetAutorun, DownloadStart, DownloadBlock, DownloadEnd, ReadBlock};
    while (input.remaining_bytes() > 0) {
        Datagram request = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 600));
        // Most requests are well-formed in their head, so the handling behind it is reached.
        if (request.size() >= MessageHeadSize && input.ConsumeBool()) {
            const Datagram head = EncodeFramed(types[input.ConsumeIntegralInRange<std::size_t>(0, std::size(types) - 1)],
                                               0, MessageHeadSize);
            std::copy(head.begin(), head.end(), request.begin());
        }
        const StoredMacro before = controller.Stored();
        const std::vector<Datagram> replies = controller.Handle(request);
        const std::optional<ShortMessage> asked = DecodeShortMessage(request.data(), request.size());
        const std::optional<MessageHead> requestHead = DecodeHead(request.data(), request.size());
        if (!asked || !requestHead->HasMagic()) FUZZ_CHECK(replies.empty());
        bool storedAnew = false;
        for (const Datagram& reply : replies) {
            const std::optional<MessageHead> head = DecodeHead(reply.data(), reply.size());
            FUZZ_CHECK(asked && reply.size() >= ShortMessageSize && head && head->HasMagic());
            const std::uint32_t type = head->msgType;
            FUZZ_CHECK(AnswersRequest(type, asked->msgType));
            FUZZ_CHECK(reply.size() == ReplySize(type));
            storedAnew |= type == (DownloadEnd | AckFlag);
            if (type == (ReadBlock | AckFlag)) {
                const std::vector<std::uint16_t>& words = controller.Stored().words;
                const std::optional<ReadBlockReply> block = DecodeReadBlockReply(reply.data(), reply.size());
                FUZZ_CHECK(block && block->storedWords == words.size());
                const std::uint64_t offset = asked->value;
                for (std::size_t k = 0; k < BlockWords; ++k) {
                    const std::uint64_t word = offset + k;
                    FUZZ_CHECK(block->words[k] == (word < words.size() ? words[word] : 0));
                }
            }
        }
        if (!storedAnew) FUZZ_CHECK(controller.Stored().words == before.words);
    }
    return 0;
}
