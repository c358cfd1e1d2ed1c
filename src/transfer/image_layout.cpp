#include "transfer/image_layout.h"

#include <algorithm>
#include <cstring>

#include "link/byte_order.h"

namespace {

constexpr std::size_t SourceHeadSize = MarkerSize + 4;  // start marker and length

std::size_t RoundUpToEven(std::size_t offset) { return offset + (offset % 2); }

}  // namespace

std::size_t ImageLengthFor(std::size_t fileSize, std::size_t sourceSize) {
    const std::size_t sourceStart = RoundUpToEven(fileSize + 1);
    const std::size_t endMarker = sourceStart + (sourceSize == 0 ? 0 : SourceHeadSize + sourceSize);
    return RoundUpToEven(endMarker + MarkerSize);
}

std::size_t LayOutImage(std::uint8_t* image, std::size_t fileSize, const std::vector<std::uint8_t>& compressedSource) {
    image[fileSize] = 0xFF;
    std::size_t at = RoundUpToEven(fileSize + 1);
    if (at > fileSize + 1) image[fileSize + 1] = FilePadByte;
    if (!compressedSource.empty()) {
        std::memcpy(&image[at], SourceStartMarker, MarkerSize);
        PutU32(&image[at + MarkerSize], static_cast<std::uint32_t>(compressedSource.size()));
        std::memcpy(&image[at + SourceHeadSize], compressedSource.data(), compressedSource.size());
        at += SourceHeadSize + compressedSource.size();
    }
    std::memcpy(&image[at], ImageEndMarker, MarkerSize);
    at += MarkerSize;
    if (at % 2 != 0) image[at++] = 0xFF;
    return at;
}

std::optional<std::size_t> FindBytes(const std::uint8_t* data, std::size_t size, const char* text,
                                     std::size_t textSize, std::size_t from) {
    if (from >= size) return std::nullopt;
    const auto* wanted = reinterpret_cast<const std::uint8_t*>(text);
    const std::uint8_t* found = std::search(data + from, data + size, wanted, wanted + textSize);
    if (found == data + size) return std::nullopt;
    return static_cast<std::size_t>(found - data);
}
