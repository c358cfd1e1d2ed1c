#pragma once
// The high-resolution counter and millisecond sleeps that time every wait.

#include <cstdint>

namespace platform {

std::uint64_t CounterNow();
std::uint64_t CounterFrequency();  // counts per second
void SleepMilliseconds(unsigned milliseconds);
void SleepMicroseconds(long microseconds);

}  // namespace platform
