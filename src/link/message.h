#pragma once
// The framing every datagram shares: magic, type and, in a 12-byte message,
// one value; and the 12-byte acknowledgement or refusal of a request. Each
// family of messages has its own codec beside this one; no datagram is read
// or written at an offset anywhere else.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "link/protocol.h"

using Datagram = std::vector<std::uint8_t>;

// Magic and type end here: a datagram shorter than this has no type.
constexpr std::size_t MessageHeadSize = 8;

struct MessageHead {
    std::uint32_t magic = PacketMagic;
    std::uint32_t msgType = 0;

    bool HasMagic() const { return magic == PacketMagic; }
};

// The head of a datagram; nothing when it is shorter than magic and type.
std::optional<MessageHead> DecodeHead(const std::uint8_t* datagram, std::size_t length);

// A datagram of the size, zero-filled, with the magic, the type and the value
// (the value only where the datagram holds one).
Datagram EncodeFramed(std::uint32_t msgType, std::uint32_t value, std::size_t size);

// A 12-byte message: magic, type, value. Discover, StatusQuery, StartMacro,
// StopMacro and DownloadEnd ask this way with the value 0.
struct ShortMessage {
    std::uint32_t msgType = 0;
    std::uint32_t value = 0;
};

Datagram EncodeShortMessage(const ShortMessage& message);
// Magic, type and value of a datagram of at least 12 bytes; its magic is
// the caller's to check.
std::optional<ShortMessage> DecodeShortMessage(const std::uint8_t* datagram, std::size_t length);

// A controller's 12-byte answer to a request: the request's type with the
// acknowledgement or the refusal flag, and its result code.
struct Acknowledgement {
    std::uint32_t requestType = 0;  // the plain 16-bit code
    bool positive = true;
    std::uint32_t resultCode = 0;

    std::uint32_t MessageType() const { return requestType | (positive ? AckFlag : NackFlag); }
};

Datagram EncodeAcknowledgement(const Acknowledgement& acknowledgement);
// An acknowledgement or refusal of a request of the type: a datagram of
// exactly 12 bytes whose type is that code with one of the two flags.
std::optional<Acknowledgement> DecodeAcknowledgement(const std::uint8_t* datagram, std::size_t length,
                                                     std::uint32_t requestType);
// Whether the message type answers a request of the type, positively or negatively.
bool AnswersRequest(std::uint32_t msgType, std::uint32_t requestType);
