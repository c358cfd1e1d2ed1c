#pragma once
// The Mem Specs exchange: a 32-byte request that carries nothing, and the
// controller's 80-byte record of the memory windows a macro may use.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "link/message.h"

constexpr std::size_t MemSpecsReplySize = 80;

struct MemSpecsRecord {
    bool positive = true;  // the acknowledgement flag, or the refusal flag
    std::uint32_t programOrigin = 0;
    std::uint32_t programLength = 0;
    std::uint32_t dataOrigin = 0;
    std::uint32_t dataLength = 0;
    std::uint32_t specVersion = 0;
};

Datagram EncodeMemSpecsRequest();
Datagram EncodeMemSpecsReply(const MemSpecsRecord& record);
// The record of an 80-byte reply; its magic and type are the caller's to
// check (a record of another type reads as refused).
std::optional<MemSpecsRecord> DecodeMemSpecsReply(const std::uint8_t* datagram, std::size_t length);
