#pragma once
// Reading the controller's stored image back, block by block, up to its end
// marker, with the gauge showing how far it got.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "link/controller_connection.h"
#include "seam/window_seam.h"
#include "transfer/block_read.h"
#include "transfer/controller_status.h"

struct ImageReadBack {
    enum class Outcome {
        Complete,    // bytes[0, endMarker) is the image before its end marker
        Refused,     // the controller refused a block
        NoReply,     // a block never came, resends included
        NoEndMarker, // the buffer filled up without an end marker
        CutShort,    // the end marker is not where the controller's size puts it
        Uncertain,   // no reading could be trusted to hold the blocks asked for
    };
    Outcome outcome = Outcome::NoReply;
    std::vector<std::uint8_t> bytes;
    std::size_t endMarker = 0;
};

// Reads the image from offset 0. expectedWords is the stored image's length
// as the controller reports it; with it the end marker must close the image
// (one that occurs inside it is image data), without it the first end
// marker ends the image.
ImageReadBack ReadImageBack(WindowSeam& window, BlockReader& reader, std::optional<std::uint32_t> expectedWords);

// Reads the image until a reading is certain (BlockReader::Certain), at most
// three times, each reading after the first on a quiet line. Any outcome but
// Uncertain is that of a certain reading or the controller's own refusal or
// silence.
ImageReadBack ReadCertainImage(WindowSeam& window, BlockReader& reader, std::optional<std::uint32_t> expectedWords);

// Reads the connected controller's stored image until a reading is certain;
// the status tells the image's size when a reply has come.
ImageReadBack ReadStoredImageBack(const ControllerConnection& connection, const ControllerStatus& status);
