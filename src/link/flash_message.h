#pragma once
// The messages that write the controller's macro and read it back:
// DownloadStart, DownloadBlock (DownloadEnd is a short message), the
// ReadBlock request and its 528-byte reply. Each is acknowledged or refused
// with a 12-byte acknowledgement.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "link/message.h"

using BlockData = std::array<std::uint16_t, BlockWords>;

struct DownloadStartRequest {
    std::uint32_t kind = 0;  // CMacroKind or BasicMacroKind
    std::uint32_t wordCount = 0;
    std::uint32_t checksum = 0;
    std::uint32_t fileTime = 0;  // whole seconds since 1970, 0xFFFFFFFF for none
};

Datagram EncodeDownloadStart(const DownloadStartRequest& request);
// The fields of a request of at least 32 bytes.
std::optional<DownloadStartRequest> DecodeDownloadStart(const std::uint8_t* datagram, std::size_t length);

struct DownloadBlockRequest {
    std::uint32_t blockNumber = 0;  // 1 for the first block
    std::uint32_t wordCount = 0;    // the valid words, 1 to 256 (as stated: a decoded one may say more)
    BlockData words{};              // those after the word count are not significant
};

Datagram EncodeDownloadBlock(const DownloadBlockRequest& request);
// The fields of a request of exactly 528 bytes.
std::optional<DownloadBlockRequest> DecodeDownloadBlock(const std::uint8_t* datagram, std::size_t length);

struct ReadBlockRequest {
    std::uint32_t wordOffset = 0;  // the first word wanted, from the start of the stored image
    std::uint32_t wordCount = BlockWords;
};

Datagram EncodeReadBlockRequest(const ReadBlockRequest& request);
// The fields of a request of at least 32 bytes.
std::optional<ReadBlockRequest> DecodeReadBlockRequest(const std::uint8_t* datagram, std::size_t length);

struct ReadBlockReply {
    std::uint32_t wordOffset = 0;   // the offset answered, where the controller fills it in
    std::uint32_t storedWords = 0;  // the stored macro's length in words
    BlockData words{};
};

Datagram EncodeReadBlockReply(const ReadBlockReply& reply);
// The fields of a positive reply of exactly 528 bytes (a refusal is an acknowledgement).
std::optional<ReadBlockReply> DecodeReadBlockReply(const std::uint8_t* datagram, std::size_t length);
