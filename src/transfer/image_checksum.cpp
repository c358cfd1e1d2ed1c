#include "transfer/image_checksum.h"

#include "link/byte_order.h"
#include "transfer/macro_image.h"

std::uint32_t ImageChecksum(const MacroImage& image, std::size_t wordCount) {
    // The controller takes an empty image's checksum as 0.
    if (wordCount == 0) return 0;
    std::uint32_t sum = 0;
    for (std::size_t word = 0; word < wordCount; ++word) sum += 0xFFFFFFFFu - GetU16(&image.bytes[2 * word]);
    return ~sum;
}
