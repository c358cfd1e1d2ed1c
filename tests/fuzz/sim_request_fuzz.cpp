// zarvo-sim's handling of requests: any sequence of datagrams. Properties:
// every reply carries the magic and answers the request's type with a flag,
// in the size its type has; the stored macro changes only with a positive
// DownloadEnd; a block read back is the stored macro at the offset asked for.
#include <fuzzer/FuzzedDataProvider.h>

#include "controller_simulator.h"
#include "fuzz_check.h"
#include "link/byte_order.h"
#include "link/protocol.h"

namespace {

std::size_t ReplySize(std::uint32_t type) {
    switch (type) {
        case Discover | AckFlag:
            return 32;
        case StatusQuery | AckFlag:
            return 79;
        case ReadBlock | AckFlag:
            return BlockMessageSize;
        case MemSpecs | AckFlag:
        case MemSpecs | NackFlag:
            return 80;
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
        if (request.size() >= 8 && input.ConsumeBool()) {
            PutU32(&request[0], PacketMagic);
            PutU32(&request[4], types[input.ConsumeIntegralInRange<std::size_t>(0, std::size(types) - 1)]);
        }
        const StoredMacro before = controller.Stored();
        const std::vector<Datagram> replies = controller.Handle(request);
        if (request.size() < ShortMessageSize || GetU32(&request[0]) != PacketMagic) FUZZ_CHECK(replies.empty());
        bool storedAnew = false;
        for (const Datagram& reply : replies) {
            FUZZ_CHECK(reply.size() >= ShortMessageSize && GetU32(&reply[0]) == PacketMagic);
            const std::uint32_t type = GetU32(&reply[4]);
            const std::uint32_t requested = GetU32(&request[4]);
            FUZZ_CHECK(type == (requested | AckFlag) || type == (requested | NackFlag));
            FUZZ_CHECK(reply.size() == ReplySize(type));
            storedAnew |= type == (DownloadEnd | AckFlag);
            if (type == (ReadBlock | AckFlag)) {
                const std::vector<std::uint16_t>& words = controller.Stored().words;
                FUZZ_CHECK(GetU32(&reply[12]) == words.size());
                const std::uint64_t offset = GetU32(&request[8]);
                for (std::size_t k = 0; k < BlockWords; ++k) {
                    const std::uint64_t word = offset + k;
                    FUZZ_CHECK(GetU16(&reply[16 + 2 * k]) == (word < words.size() ? words[word] : 0));
                }
            }
        }
        if (!storedAnew) FUZZ_CHECK(controller.Stored().words == before.words);
    }
    return 0;
}
