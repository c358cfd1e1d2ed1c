#pragma once
// The words of an image as its controller stores them: each two of its bytes, the low one first.

#include <cstdint>
#include <vector>

#include "transfer/macro_image.h"

std::vector<std::uint16_t> ImageWords(const MacroImage& image);
