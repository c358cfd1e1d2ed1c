#pragma once
// The high-resolution counter and millisecond sleeps that time every wait.

#include <cstdint>

namespace platform {

std::uint64_t CounterNow();
std::uint64_t CounterFrequency();  // counts per second
void SleepMilliseconds(unsigned milliseconds);
void SleepMicroseconds(long microseconds);

// Sleeps as short as a millisecond for the life of the object: Windows
// otherwise rounds every sleep up to its 15.6 ms tick, which stretches the
// pauses that pace a transfer. Nothing to do elsewhere.
class FineTimerResolution {
public:
    FineTimerResolution();
    ~FineTimerResolution();
    FineTimerResolution(const FineTimerResolution&) = delete;
    FineTimerResolution& operator=(const FineTimerResolution&) = delete;
};

}  // namespace platform
