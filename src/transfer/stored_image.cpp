#include "transfer/stored_image.h"

#include <optional>

#include "link/byte_order.h"
#include "transfer/image_layout.h"
#include "transfer/macro_image.h"

namespace {

constexpr std::size_t SourceHeadSize = MarkerSize + 4;  // start marker and length

// Whether a source block at the offset fills the image up to its end marker,
// as the loader lays it out.
bool FillsUpToEndMarker(const std::uint8_t* data, std::size_t start, std::size_t endMarker) {
    if (endMarker - start < SourceHeadSize) return false;
    return GetU32(&data[start + MarkerSize]) == endMarker - start - SourceHeadSize;
}

}  // namespace

std::size_t DownloadedFileLength(const std::uint8_t* data, std::size_t end) {
    // The loader's pad is never 0xFF: a last byte of 0xFF is the appended one.
    if (end >= 1 && data[end - 1] == 0xFF) return end - 1;
    if (end >= 2 && data[end - 2] == 0xFF) return end - 2;
    return end;
}

StoredImageContent ReadStoredImage(const std::uint8_t* data, std::size_t endMarker) {
    StoredImageContent content;
    if (endMarker <= 1) return content;
    // The compiled bytes may hold the start marker too: the source block is
    // the first occurrence whose block reaches the end marker and inflates.
    bool damaged = false;
    for (std::optional<std::size_t> start = FindText(data, endMarker, SourceStartMarker); start;
         start = FindText(data, endMarker, SourceStartMarker, *start + 1)) {
        if (!FillsUpToEndMarker(data, *start, endMarker)) continue;
        const std::size_t streamStart = *start + SourceHeadSize;
        if (DecompressSource(&data[streamStart], endMarker - streamStart, content.source)) {
            content.kind = StoredImageContent::Kind::Source;
            content.fileLength = DownloadedFileLength(data, *start);
            return content;
        }
        // Inflating stopped at the buffer's end: a whole source, too large to take.
        if (content.source.size() == MacroImageSize) {
            content.kind = StoredImageContent::Kind::OversizedSource;
            content.source.clear();
            return content;
        }
        damaged = true;
    }
    content.source.clear();
    // Without a sound source block the bytes before the end marker are the
    // file, when they end as the loader leaves a file.
    const bool endsAsAFile = data[endMarker - 1] == 0xFF || data[endMarker - 2] == 0xFF;
    if (damaged || (FindText(data, endMarker, SourceStartMarker) && !endsAsAFile)) {
        content.kind = StoredImageContent::Kind::DamagedSource;
        return content;
    }
    content.kind = StoredImageContent::Kind::Compiled;
    content.fileLength = DownloadedFileLength(data, endMarker);
    return content;
}
