#pragma once
// Hand-assembled C macro images for the simulated controller: MIPS32 code
// from the program origin on, calling the firmware's services as the kit's
// companion code does, then the C macro signature. They need no toolchain,
// so they run wherever the simulator does.

#include <cstdint>
#include <vector>

// The words the controller stores for the instructions followed by the
// signature (or, with signature false, by a text of its length that is not it).
std::vector<std::uint16_t> MachineCodeImage(const std::vector<std::uint32_t>& instructions, bool signature = true);

// Sleeps 300 ms through the firmware, then returns 42.
extern const std::vector<std::uint32_t> kSleepThenReturn42;
// Counts up in threes in debug register 0, a step every 100 ms, for ever.
extern const std::vector<std::uint32_t> kCountInThreesEveryTenthOfASecond;
