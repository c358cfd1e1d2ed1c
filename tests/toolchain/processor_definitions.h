// The processor-definitions linker script the loader writes for a
// controller's memory windows.
#pragma once

#include <cstdint>
#include <string>

struct MemoryWindows {
    std::uint32_t programOrigin;
    std::uint32_t programLength;
    std::uint32_t dataOrigin;
    std::uint32_t dataLength;
};

std::string ProcessorDefinitionsText(const MemoryWindows& windows);
