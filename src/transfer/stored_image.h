#pragma once
// Taking apart an image read back from the controller: the file that was
// downloaded, and the C source when the image carries a source block.

#include <cstddef>
#include <cstdint>
#include <vector>

struct StoredImageContent {
    enum class Kind {
        Empty,          // the end marker at offset 0 or 1: nothing to write
        Compiled,       // no source block: the image's first fileLength bytes are the file that was downloaded
        Source,         // the first fileLength bytes are the compiled image, source the inflated C source
        DamagedSource,  // a source block that does not inflate to the end marker
        OversizedSource,  // a source block that inflates to more than MacroImageSize bytes
    };
    Kind kind = Kind::Empty;
    // The file is the image's first bytes: told by its length, not copied.
    std::size_t fileLength = 0;
    std::vector<std::uint8_t> source;
};

// The content of the image data[0, endMarker), where endMarker is the offset
// of the end marker that closes the image.
StoredImageContent ReadStoredImage(const std::uint8_t* data, std::size_t endMarker);

// The length of the file the loader laid out in data[0, end): without the
// 0xFF it appended and the pad byte that may follow it. Bytes not laid out
// that way are kept.
std::size_t DownloadedFileLength(const std::uint8_t* data, std::size_t end);
