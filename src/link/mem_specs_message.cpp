/*
 * Builds the Mem Specs request and converts the 80-byte record to and from its datagram. An
 * 80-byte refusal has the same layout as an acceptance and differs only in the flag of its type,
 * so the decoder fills every field either way and callers need to look at positive first.
 */
#include "link/mem_specs_message.h"

#include "link/byte_order.h"

namespace {

constexpr std::size_t ProgramOriginAt = 8;
constexpr std::size_t ProgramLengthAt = 12;
constexpr std::size_t DataOriginAt = 16;
constexpr std::size_t DataLengthAt = 20;
constexpr std::size_t SpecVersionAt = 24;

}  // namespace

Datagram EncodeMemSpecsRequest() { return EncodeFramed(MemSpecs, 0, RequestRecordSize); }

Datagram EncodeMemSpecsReply(const MemSpecsRecord& record) {
    // The fields end at byte 28; the other 52 stay zero from EncodeFramed.
    Datagram datagram = EncodeFramed(MemSpecs | (record.positive ? AckFlag : NackFlag), 0, MemSpecsReplySize);
    PutU32(&datagram[ProgramOriginAt], record.programOrigin);
    PutU32(&datagram[ProgramLengthAt], record.programLength);
    PutU32(&datagram[DataOriginAt], record.dataOrigin);
    PutU32(&datagram[DataLengthAt], record.dataLength);
    PutU32(&datagram[SpecVersionAt], record.specVersion);
    return datagram;
}

std::optional<MemSpecsRecord> DecodeMemSpecsReply(const std::uint8_t* datagram, std::size_t length) {
    const std::optional<MessageHead> head = DecodeHead(datagram, length);
    // A 12-byte refusal stops here and yields nothing, not a record with positive false.
    if (!head || length < MemSpecsReplySize) return std::nullopt;
    MemSpecsRecord record;
    record.positive = head->msgType == (MemSpecs | AckFlag);
    record.programOrigin = GetU32(datagram + ProgramOriginAt);
    record.programLength = GetU32(datagram + ProgramLengthAt);
    record.dataOrigin = GetU32(datagram + DataOriginAt);
    record.dataLength = GetU32(datagram + DataLengthAt);
    record.specVersion = GetU32(datagram + SpecVersionAt);
    return record;
}
