// Reads what a 32-bit little-endian ELF executable asks a loader to place:
// its entry and its loadable segments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LoadSegment {
    std::uint32_t virtualAddress;
    std::uint32_t loadAddress;
    std::uint32_t memorySize;
    std::string contents;  // the bytes stored in the file, possibly fewer than memorySize
};

struct ElfImage {
    std::uint32_t entry = 0;
    std::vector<LoadSegment> segments;
};

// Throws std::runtime_error when the bytes are not such an ELF file.
ElfImage ParseElfImage(const std::string& bytes);
