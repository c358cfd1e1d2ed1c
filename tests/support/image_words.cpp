#include "support/image_words.h"

std::vector<std::uint16_t> ImageWords(const MacroImage& image) {
    std::vector<std::uint16_t> words(image.length / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(image.bytes[2 * i] | image.bytes[2 * i + 1] << 8);
    return words;
}
