#include "platform/clock.h"

#ifdef _WIN32
#include <windows.h>
#include <timeapi.h>
#else
#include <time.h>

#include <cerrno>
#endif

namespace platform {

#ifdef _WIN32

std::uint64_t CounterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart);
}

std::uint64_t CounterFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<std::uint64_t>(frequency.QuadPart);
}

void SleepMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }

FineTimerResolution::FineTimerResolution() { timeBeginPeriod(1); }

FineTimerResolution::~FineTimerResolution() { timeEndPeriod(1); }

// Sleep counts whole milliseconds: round up, so a pause is never cut short.
void SleepMicroseconds(long microseconds) {
    if (microseconds > 0) Sleep(static_cast<DWORD>((microseconds + 999) / 1000));
}

#else

std::uint64_t CounterNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

std::uint64_t CounterFrequency() { return 1000000000u; }

void SleepMicroseconds(long microseconds) {
    if (microseconds <= 0) return;
    timespec rest{static_cast<time_t>(microseconds / 1000000), (microseconds % 1000000) * 1000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

void SleepMilliseconds(unsigned milliseconds) { SleepMicroseconds(static_cast<long>(milliseconds) * 1000L); }

FineTimerResolution::FineTimerResolution() = default;

FineTimerResolution::~FineTimerResolution() = default;

#endif

}  // namespace platform
