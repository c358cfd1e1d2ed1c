// The simulated controller's flash: downloads into it, reads back out of it,
// and the file that keeps it.
#include <cstdio>

#include "controller_simulator.h"
#include "flash_download.h"
#include "flash_file.h"
#include "link/flash_message.h"
#include "link/protocol.h"

namespace {

Datagram FlashAnswer(std::uint32_t msgType, std::uint32_t resultCode) {
    return EncodeAcknowledgement({msgType, resultCode == FlashTaken, resultCode});
}

// The request names the first word wanted; words past the stored macro read as zero.
Datagram ReadBlockAnswer(const Datagram& request, const StoredMacro& stored) {
    const std::optional<ReadBlockRequest> asked = DecodeReadBlockRequest(request.data(), request.size());
    if (stored.words.empty() || !asked) return FlashAnswer(ReadBlock, SequenceError);
    ReadBlockReply reply;
    reply.wordOffset = asked->wordOffset;
    reply.storedWords = static_cast<std::uint32_t>(stored.words.size());
    for (std::size_t k = 0; k < BlockWords; ++k) {
        const std::uint64_t word = std::uint64_t{asked->wordOffset} + k;
        if (word < stored.words.size()) reply.words[k] = stored.words[word];
    }
    return EncodeReadBlockReply(reply);
}

}  // namespace

void ControllerSimulator::Store(StoredMacro macro) {
    stored_ = std::move(macro);
    std::string error;
    if (!options_.flashPath.empty() && !WriteFlashFile(options_.flashPath, stored_, error))
        std::fprintf(stderr, "zarvo-sim: %s\n", error.c_str());
}

Datagram ControllerSimulator::FlashReply(const Datagram& request) {
    const std::uint32_t msgType = DecodeHead(request.data(), request.size())->msgType;
    if (options_.refusal.msgType == msgType) return FlashAnswer(msgType, options_.refusal.code);
    switch (msgType) {
        case DownloadStart:
            return FlashAnswer(msgType, download_.Start(request));
        case DownloadBlock:
            return FlashAnswer(msgType, download_.Block(request));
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
            return FlashAnswer(msgType, result);
        }
        default:
            return ReadBlockAnswer(request, stored_);
    }
}
