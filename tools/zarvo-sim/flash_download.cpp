#include "flash_download.h"

#include "link/byte_order.h"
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
    if (request.size() < RequestRecordSize) return Refuse(BufferSizeError);
    const std::uint32_t wordCount = GetU32(&request[12]);
    if (wordCount == 0 || wordCount > FlashWords) return Refuse(BufferSizeError);
    active_ = true;
    kind_ = GetU32(&request[8]);
    announcedWords_ = wordCount;
    checksum_ = GetU32(&request[16]);
    fileTime_ = GetU32(&request[20]);
    nextBlock_ = 1;
    words_.clear();
    return FlashTaken;
}

std::uint32_t FlashDownload::Block(const Datagram& request) {
    if (!active_) return Refuse(SequenceError);
    if (request.size() != BlockMessageSize) return Refuse(BufferSizeError);
    if (GetU32(&request[8]) != nextBlock_) return Refuse(BlockOutOfOrder);
    const std::uint32_t wordCount = GetU32(&request[12]);
    if (wordCount == 0 || wordCount > BlockWords) return Refuse(BufferSizeError);
    if (words_.size() + wordCount > announcedWords_) return Refuse(SizeMismatch);
    for (std::uint32_t word = 0; word < wordCount; ++word) words_.push_back(GetU16(&request[16 + 2 * word]));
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
