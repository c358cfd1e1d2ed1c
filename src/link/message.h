#pragma once
// A request datagram of fixed size, zero-filled, with magic and type set.

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/byte_order.h"
#include "link/protocol.h"

template <std::size_t Size>
std::array<std::uint8_t, Size> MakeRequest(std::uint32_t msgType, std::uint32_t value = 0) {
    static_assert(Size >= ShortMessageSize, "every message holds magic, type and value");
    std::array<std::uint8_t, Size> message{};
    PutU32(&message[0], PacketMagic);
    PutU32(&message[4], msgType);
    PutU32(&message[8], value);
    return message;
}
