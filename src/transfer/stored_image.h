#pragma once
// Taking apart an image read back from the controller: everything before
// the end marker, and the C source when the image carries a source block.

#include <cstddef>
#include <cstdint>
#include <vector>

struct StoredImageContent {
    enum class Kind {
        Empty,          // the end marker at offset 0 or 1: nothing to write
        Compiled,       // no source block: bytes holds everything before the end marker
        Source,         // bytes holds the inflated C source
        DamagedSource,  // the source block runs past the end marker or does not inflate
    };
    Kind kind = Kind::Empty;
    std::vector<std::uint8_t> bytes;
};

// The content of the image data[0, endMarker), where endMarker is the offset
// of the first end marker in what was read back.
StoredImageContent ReadStoredImage(const std::uint8_t* data, std::size_t endMarker);
