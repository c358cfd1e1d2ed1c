// Intel HEX as the toolchain writes and reads it: data records with 32-bit
// addresses carried by extended linear address records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HexBlock {
    std::uint32_t address;
    std::string bytes;
};

// One extended linear address record per block (a block stays within one
// 64 KiB page), data records of up to 16 bytes, and the end-of-file record.
std::string EncodeIntelHex(const std::vector<HexBlock>& blocks);

// The lowest address of any data record; throws std::runtime_error on a
// malformed record or when the file holds no data.
std::uint32_t LowestHexDataAddress(const std::string& text);
