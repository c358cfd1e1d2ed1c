#include "elf_image.h"

#include <stdexcept>

namespace {

constexpr std::uint32_t kLoadSegmentType = 1;

std::uint32_t Little(const std::string& bytes, std::size_t offset, std::size_t width) {
    if (offset + width > bytes.size()) throw std::runtime_error("ELF file cut short");
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

}  // namespace

ElfImage ParseElfImage(const std::string& bytes) {
    if (bytes.compare(0, 4, "\x7f" "ELF") != 0 || Little(bytes, 4, 1) != 1 || Little(bytes, 5, 1) != 1)
        throw std::runtime_error("not a 32-bit little-endian ELF file");
    ElfImage image;
    image.entry = Little(bytes, 24, 4);
    const std::uint32_t tableOffset = Little(bytes, 28, 4);
    const std::uint32_t entrySize = Little(bytes, 42, 2);
    const std::uint32_t count = Little(bytes, 44, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t header = tableOffset + std::size_t{i} * entrySize;
        if (Little(bytes, header, 4) != kLoadSegmentType) continue;
        const std::uint32_t fileOffset = Little(bytes, header + 4, 4);
        const std::uint32_t fileSize = Little(bytes, header + 16, 4);
        if (std::size_t{fileOffset} + fileSize > bytes.size()) throw std::runtime_error("segment beyond the file");
        image.segments.push_back({Little(bytes, header + 8, 4), Little(bytes, header + 12, 4),
                                  Little(bytes, header + 20, 4), bytes.substr(fileOffset, fileSize)});
    }
    return image;
}
