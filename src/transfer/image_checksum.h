#pragma once
// The checksum a download announces and the controller checks the stored words against.

#include <cstddef>
#include <cstdint>

// Over the first wordCount little-endian words of macroImage: each word's
// complement (0xFFFFFFFF - word) summed modulo 2^32, then all bits inverted.
std::uint32_t ImageChecksum(std::size_t wordCount);
