/*
 * Writes and reads the magic, type and value at the start of a datagram. Short messages and
 * acknowledgements are built through EncodeFramed, and decoding checks lengths but leaves the
 * magic to the caller.
 */
#include "link/message.h"

#include "link/byte_order.h"

namespace {

constexpr std::size_t MagicAt = 0;
constexpr std::size_t TypeAt = 4;
constexpr std::size_t ValueAt = 8;

}  // namespace

std::optional<MessageHead> DecodeHead(const std::uint8_t* datagram, std::size_t length) {
    if (datagram == nullptr || length < MessageHeadSize) return std::nullopt;
    return MessageHead{GetU32(datagram + MagicAt), GetU32(datagram + TypeAt)};
}

Datagram EncodeFramed(std::uint32_t msgType, std::uint32_t value, std::size_t size) {
    // At least 8 bytes even for size 0, so the next two writes stay inside the buffer.
    Datagram datagram(size < MessageHeadSize ? MessageHeadSize : size, 0);
    PutU32(&datagram[MagicAt], PacketMagic);
    PutU32(&datagram[TypeAt], msgType);
    if (datagram.size() >= ShortMessageSize) PutU32(&datagram[ValueAt], value);
    return datagram;
}

Datagram EncodeShortMessage(const ShortMessage& message) {
    return EncodeFramed(message.msgType, message.value, ShortMessageSize);
}

std::optional<ShortMessage> DecodeShortMessage(const std::uint8_t* datagram, std::size_t length) {
    if (datagram == nullptr || length < ShortMessageSize) return std::nullopt;
    return ShortMessage{GetU32(datagram + TypeAt), GetU32(datagram + ValueAt)};
}

Datagram EncodeAcknowledgement(const Acknowledgement& acknowledgement) {
    return EncodeShortMessage({acknowledgement.MessageType(), acknowledgement.resultCode});
}

bool AnswersRequest(std::uint32_t msgType, std::uint32_t requestType) {
    // Whole types are compared because NackFlag includes the AckFlag bit: testing that bit alone
    // would take 0x600070D4, a refused StatusQuery, for an acceptance.
    return msgType == (requestType | AckFlag) || msgType == (requestType | NackFlag);
}

std::optional<Acknowledgement> DecodeAcknowledgement(const std::uint8_t* datagram, std::size_t length,
                                                     std::uint32_t requestType) {
    // DecodeShortMessage accepts longer datagrams; without this test a 528-byte ReadBlock reply
    // would pass for an acknowledgement.
    if (length != ShortMessageSize) return std::nullopt;
    const std::optional<ShortMessage> message = DecodeShortMessage(datagram, length);
    if (!message || !AnswersRequest(message->msgType, requestType)) return std::nullopt;
    return Acknowledgement{requestType, message->msgType == (requestType | AckFlag), message->value};
}
