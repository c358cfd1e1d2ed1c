#include "transfer/image_sha256.h"

#include <cstring>

#include "platform/sha256.h"
#include "transfer/image_layout.h"
#include "transfer/stored_image.h"

namespace {

// The end marker closes the image; a pad follows it where that leaves an odd length.
std::size_t EndMarkerOf(const MacroImage& image) {
    for (const std::size_t pad : {0, 1}) {
        if (image.length < MarkerSize + pad) break;
        const std::size_t at = image.length - MarkerSize - pad;
        if (std::memcmp(&image.bytes[at], ImageEndMarker, MarkerSize) == 0) return at;
    }
    return 0;
}

}  // namespace

std::optional<std::string> ImageSha256(const MacroImage& image) {
    // Taken apart as a stored image is: the same bytes an upload would write.
    const StoredImageContent content = ReadStoredImage(image.bytes.data(), EndMarkerOf(image));
    const std::string digest = platform::Sha256Hex(image.bytes.data(), content.fileLength);
    if (digest.empty()) return std::nullopt;
    return digest;
}
