#pragma once
// The checksum a download announces and the controller checks the stored words against.

#include <cstddef>
#include <cstdint>

#include "transfer/macro_image.h"

// Over the first wordCount little-endian words of the image: each word's
// complement (0xFFFFFFFF - word) summed modulo 2^32, then all bits inverted.
std::uint32_t ImageChecksum(const MacroImage& image, std::size_t wordCount);
