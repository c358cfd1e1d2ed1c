#pragma once
// The text shown for the result code of a controller's refusal.

#include <cstdint>
#include <string>

// The fixed text of a flash or boot-loader code, else the code as a number.
std::string DeviceErrorText(std::uint32_t code);
