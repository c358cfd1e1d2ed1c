#pragma once
// The comparison of a controller's stored macro with the loaded image.

#include <cstddef>

#include "link/controller_connection.h"
#include "seam/window_seam.h"
#include "transfer/block_read.h"
#include "transfer/macro_image.h"

// How a comparison of the controller's copy with the loaded image ended.
struct ImageComparison {
    enum class Result { Match, Mismatch, Refused, NoReply };
    Result result = Result::NoReply;
    Mismatch mismatch;  // Mismatch: the first word that differs
};

// Reads the controller's copy through the reader and compares it with the
// first words of the image, the gauge showing the pass. A block that
// differs is read again and counts only when it still differs: a reply that
// stood in for another block shows a difference the flash does not hold. A
// difference in the image's last word, the end marker's tail, is not one.
ImageComparison CompareWithImage(WindowSeam& window, BlockReader& reader, const MacroImage& image, std::size_t words);

// Reads the controller's copy back block by block and compares it with the
// image (its length must not be 0). Done when they match; otherwise the
// user has been told where they differ or why no copy came.
Outcome VerifyImage(const ControllerConnection& connection, const MacroImage& image);
