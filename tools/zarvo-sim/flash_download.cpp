#include "flash_download.h"

#include "link/flash_message.h"
#include "link/protocol.h"

namespace {

// The controller's checksum: the sum of the words plus their count, less one.
std::uint32_t WordsChecksum(const std::vector<std::uint16_t>& words) {
    std::uint32_t sum = 0;
    for (std::uint16_t word : words) sum += word;
    return words.empty() ? 0 : sum + static_cast<std::uint32_t>(words.size()) - 1;
}

}  // namespace

std::uint32_t FlashDownload::Refuse(std::uint32_t code) {
    active_ = false;
    words_.clear();
    return code;
}

std::uint32_t FlashDownload::Start(const Datagram& request) {
    const std::optional<DownloadStartRequest> start = DecodeDownloadStart(request.data(), request.size());
    if (!start || start->wordCount == 0 || start->wordCount > FlashWords) return Refuse(BufferSizeError);
    active_ = true;
    kind_ = start->kind;
    announcedWords_ = start->wordCount;
    checksum_ = start->checksum;
    fileTime_ = start->fileTime;
    nextBlock_ = 1;
    words_.clear();
    return FlashTaken;
}

std::uint32_t FlashDownload::Block(const Datagram& request) {
    if (!active_) return Refuse(SequenceError);
    const std::optional<DownloadBlockRequest> block = DecodeDownloadBlock(request.data(), request.size());
    if (!block) return Refuse(BufferSizeError);
    if (block->blockNumber != nextBlock_) return Refuse(BlockOutOfOrder);
    const std::uint32_t wordCount = block->wordCount;
    if (wordCount == 0 || wordCount > BlockWords) return Refuse(BufferSizeError);
    if (words_.size() + wordCount > announcedWords_) return Refuse(SizeMismatch);
    words_.insert(words_.end(), block->words.begin(), block->words.begin() + wordCount);
    ++nextBlock_;
    return FlashTaken;
}

std::uint32_t FlashDownload::End(DownloadedMacro& completed) {
    if (!active_) return Refuse(SequenceError);
    if (words_.size() != announcedWords_) return Refuse(DownloadIncomplete);
    if (WordsChecksum(words_) != checksum_) return Refuse(ChecksumError);
    active_ = false;
    completed.words = std::move(words_);
    completed.kind = kind_;
    completed.fileTime = fileTime_;
    words_.clear();
    return FlashTaken;
}
