#pragma once
// The debug registers and floats a macro shows the workstation.

#include <array>
#include <cstdint>

struct DebugValues {
    std::array<std::int32_t, 8> registers{};
    std::array<float, 8> floats{};
};
