// The simulated controller's flash: downloads into it, reads back out of it,
// and the file that keeps it.
#include <cstdio>

#include "controller_simulator.h"
#include "flash_download.h"
#include "flash_file.h"
#include "link/byte_order.h"
#include "link/protocol.h"

namespace {

Datagram Acknowledgement(std::uint32_t msgType, std::uint32_t resultCode) {
    Datagram reply(ShortMessageSize, 0);
    PutU32(&reply[0], PacketMagic);
    PutU32(&reply[4], msgType | (resultCode == FlashTaken ? AckFlag : NackFlag));
    PutU32(&reply[8], resultCode);
    return reply;
}

// The request names the first word wanted; words past the stored macro read as zero.
Datagram ReadBlockReply(const Datagram& request, const StoredMacro& stored) {
    if (stored.words.empty() || request.size() < RequestRecordSize) return Acknowledgement(ReadBlock, SequenceError);
    Datagram reply(BlockMessageSize, 0);
    PutU32(&reply[0], PacketMagic);
    PutU32(&reply[4], ReadBlock | AckFlag);
    const std::uint32_t wordOffset = GetU32(&request[8]);
    PutU32(&reply[8], wordOffset);
    PutU32(&reply[12], static_cast<std::uint32_t>(stored.words.size()));
    for (std::size_t k = 0; k < BlockWords; ++k) {
        const std::uint64_t word = std::uint64_t{wordOffset} + k;
        if (word < stored.words.size()) PutU16(&reply[16 + 2 * k], stored.words[word]);
    }
    return reply;
}

}  // namespace

void ControllerSimulator::Store(StoredMacro macro) {
    stored_ = std::move(macro);
    std::string error;
    if (!options_.flashPath.empty() && !WriteFlashFile(options_.flashPath, stored_, error))
        std::fprintf(stderr, "zarvo-sim: %s\n", error.c_str());
}

Datagram ControllerSimulator::FlashReply(const Datagram& request) {
    const std::uint32_t msgType = GetU32(&request[4]);
    if (options_.refusal.msgType == msgType) return Acknowledgement(msgType, options_.refusal.code);
    switch (msgType) {
        case DownloadStart:
            return Acknowledgement(msgType, download_.Start(request));
        case DownloadBlock:
            return Acknowledgement(msgType, download_.Block(request));
        case DownloadEnd: {
            DownloadedMacro completed;
            const std::uint32_t result = download_.End(completed);
            if (result == FlashTaken) {
                StoredMacro macro = stored_;  // the autorun setting stays
                macro.words = std::move(completed.words);
                macro.kind = completed.kind;
                macro.fileTime = completed.fileTime;
                Store(std::move(macro));
            }
            return Acknowledgement(msgType, result);
        }
        default:
            return ReadBlockReply(request, stored_);
    }
}
