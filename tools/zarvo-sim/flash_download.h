#pragma once
// The controller's side of a download: DownloadStart announces the macro,
// numbered DownloadBlocks carry its words, DownloadEnd checks and completes
// it. Each step answers with a result code: 0 when taken, else the code of
// the refusal, after which a new download has to start over.

#include <cstdint>
#include <vector>

#include "link/message.h"


// A macro as its download delivered it.
struct DownloadedMacro {
    std::vector<std::uint16_t> words;
    std::uint32_t kind = 0;
    std::uint32_t fileTime = 0;
};

// The result codes of a refused step.
enum FlashResult : std::uint32_t {
    FlashTaken = 0,
    SequenceError = 112,      // a block or the end without a start
    BlockOutOfOrder = 113,
    BufferSizeError = 114,    // a datagram, block or macro of the wrong size
    ChecksumError = 116,
    SizeMismatch = 117,       // more words than the start announced
    DownloadIncomplete = 118, // the end before all announced words
};

// The most words the flash holds: 128 KiB of macro with its markers.
constexpr std::uint32_t FlashWords = 131122 / 2;

class FlashDownload {
public:
    std::uint32_t Start(const Datagram& request);
    std::uint32_t Block(const Datagram& request);
    // On success the new macro is placed in completed.
    std::uint32_t End(DownloadedMacro& completed);

private:
    std::uint32_t Refuse(std::uint32_t code);

    bool active_ = false;
    std::uint32_t kind_ = 0;
    std::uint32_t announcedWords_ = 0;
    std::uint32_t checksum_ = 0;
    std::uint32_t fileTime_ = 0;
    std::uint32_t nextBlock_ = 1;
    std::vector<std::uint16_t> words_;
};
