/*
 * Packs and unpacks the messages that write a macro to the controller and read it back. Each
 * encoder has EncodeFramed write the head and the first word, then fills in the rest; the decoders
 * read from the same offsets. The request decoders check only pointer and length, so the caller
 * must know the type before choosing one, while the ReadBlock reply decoder tests the type itself.
 */
#include "link/flash_message.h"

#include "link/byte_order.h"

namespace {

// After the head: the first word, then the second, of each record.
constexpr std::size_t FirstAt = 8;
constexpr std::size_t SecondAt = 12;
constexpr std::size_t ChecksumAt = 16;
constexpr std::size_t FileTimeAt = 20;
// Shares offset 16 with ChecksumAt, since block messages hold their data where DownloadStart has
// its checksum. The data ends at 16 + 2 * 256 = 528, exactly BlockMessageSize.
constexpr std::size_t DataAt = 16;

void PutBlockData(Datagram& datagram, const BlockData& words) {
    for (std::size_t k = 0; k < BlockWords; ++k) PutU16(&datagram[DataAt + 2 * k], words[k]);
}

// Has no length to check against: callers must have made sure of all 528 bytes first.
BlockData GetBlockData(const std::uint8_t* datagram) {
    BlockData words;
    for (std::size_t k = 0; k < BlockWords; ++k) words[k] = GetU16(datagram + DataAt + 2 * k);
    return words;
}

}  // namespace

Datagram EncodeDownloadStart(const DownloadStartRequest& request) {
    Datagram datagram = EncodeFramed(DownloadStart, request.kind, RequestRecordSize);
    PutU32(&datagram[SecondAt], request.wordCount);
    PutU32(&datagram[ChecksumAt], request.checksum);
    PutU32(&datagram[FileTimeAt], request.fileTime);
    return datagram;
}

std::optional<DownloadStartRequest> DecodeDownloadStart(const std::uint8_t* datagram, std::size_t length) {
    if (datagram == nullptr || length < RequestRecordSize) return std::nullopt;
    return DownloadStartRequest{GetU32(datagram + FirstAt), GetU32(datagram + SecondAt),
                                GetU32(datagram + ChecksumAt), GetU32(datagram + FileTimeAt)};
}

Datagram EncodeDownloadBlock(const DownloadBlockRequest& request) {
    Datagram datagram = EncodeFramed(DownloadBlock, request.blockNumber, BlockMessageSize);
    PutU32(&datagram[SecondAt], request.wordCount);
    // All 256 words go out whatever wordCount says, so a short last block still has the exact
    // length the decoder demands.
    PutBlockData(datagram, request.words);
    return datagram;
}

std::optional<DownloadBlockRequest> DecodeDownloadBlock(const std::uint8_t* datagram, std::size_t length) {
    if (datagram == nullptr || length != BlockMessageSize) return std::nullopt;
    return DownloadBlockRequest{GetU32(datagram + FirstAt), GetU32(datagram + SecondAt), GetBlockData(datagram)};
}

Datagram EncodeReadBlockRequest(const ReadBlockRequest& request) {
    Datagram datagram = EncodeFramed(ReadBlock, request.wordOffset, RequestRecordSize);
    PutU32(&datagram[SecondAt], request.wordCount);
    return datagram;
}

std::optional<ReadBlockRequest> DecodeReadBlockRequest(const std::uint8_t* datagram, std::size_t length) {
    if (datagram == nullptr || length < RequestRecordSize) return std::nullopt;
    return ReadBlockRequest{GetU32(datagram + FirstAt), GetU32(datagram + SecondAt)};
}

Datagram EncodeReadBlockReply(const ReadBlockReply& reply) {
    Datagram datagram = EncodeFramed(ReadBlock | AckFlag, reply.wordOffset, BlockMessageSize);
    PutU32(&datagram[SecondAt], reply.storedWords);
    PutBlockData(datagram, reply.words);
    return datagram;
}

std::optional<ReadBlockReply> DecodeReadBlockReply(const std::uint8_t* datagram, std::size_t length) {
    const std::optional<MessageHead> head = DecodeHead(datagram, length);
    // A 12-byte refusal gives nothing here, the same as a damaged reply; DecodeAcknowledgement
    // tells the two apart.
    if (!head || length != BlockMessageSize || head->msgType != (ReadBlock | AckFlag)) return std::nullopt;
    return ReadBlockReply{GetU32(datagram + FirstAt), GetU32(datagram + SecondAt), GetBlockData(datagram)};
}
