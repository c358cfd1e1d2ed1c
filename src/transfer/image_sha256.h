#pragma once
// The SHA-256 a macro image is known by: that of the macro file it carries
// (the compiled bytes, without the loader's padding, source block and end
// marker), so that it is the sha256sum of the .hnc downloaded, and of the
// file an upload of the stored macro gives back.

#include <optional>
#include <string>

#include "transfer/macro_image.h"

// 64 lower-case hex digits (of no bytes for an image not loaded); nothing
// when the system cannot hash.
std::optional<std::string> ImageSha256(const MacroImage& image);
