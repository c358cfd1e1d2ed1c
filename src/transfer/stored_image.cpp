#include "transfer/stored_image.h"

#include "link/byte_order.h"
#include "transfer/image_layout.h"
#include "transfer/macro_image.h"

StoredImageContent ReadStoredImage(const std::uint8_t* data, std::size_t endMarker) {
    StoredImageContent content;
    if (endMarker <= 1) return content;
    const std::optional<std::size_t> sourceStart = FindText(data, endMarker, SourceStartMarker);
    if (!sourceStart) {
        content.kind = StoredImageContent::Kind::Compiled;
        content.bytes.assign(data, data + endMarker);
        return content;
    }
    const std::size_t streamStart = *sourceStart + MarkerSize + 4;
    content.kind = StoredImageContent::Kind::DamagedSource;
    if (streamStart > endMarker) return content;
    const std::uint32_t streamLength = GetU32(&data[*sourceStart + MarkerSize]);
    if (streamLength > endMarker - streamStart) return content;
    if (DecompressSource(&data[streamStart], streamLength, content.bytes))
        content.kind = StoredImageContent::Kind::Source;
    else
        content.bytes.clear();
    return content;
}
