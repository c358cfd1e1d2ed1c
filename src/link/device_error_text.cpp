#include "link/device_error_text.h"

#include <cstdio>

namespace {

constexpr std::uint32_t FirstKnownCode = 110;

// Codes 110 to 118, in order.
const char* const knownCodeTexts[] = {
    "The Zarvo Device Does not work with this Boot Loader Software.\nPlease consult factory to get the latest version",
    "Error Programming Flash.\nPlease try again.",
    "Error in Programming Sequence.\nPlease try again.",
    "Programming sequence Error.\nPlease try again.",
    "Buffer Size Error.\nPlease try again.",
    "Error Programming Flash Sector.\nPlease try again.",
    "Programming Checksum Error.\nPlease try again.",
    "Program Size Mismatch.\nPlease try again.",
    "Download Incomplete Error.\nPlease try again.",
};

constexpr std::uint32_t KnownCodeCount = sizeof knownCodeTexts / sizeof knownCodeTexts[0];

}  // namespace

std::string DeviceErrorText(std::uint32_t code) {
    if (code >= FirstKnownCode && code - FirstKnownCode < KnownCodeCount) return knownCodeTexts[code - FirstKnownCode];
    char text[64];
    std::snprintf(text, sizeof text, "Device returned error code not recognized. (Code 0x%X)", static_cast<unsigned>(code));
    return text;
}
