#pragma once
// The controller's debug values as CSV, one row per status reply: the time
// since the recording began in seconds, the time in UTC, then the eight
// registers and the eight floats. The window's Plot page saves these rows and
// zarvo prints them, so a file from either reads the same way.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

struct ValueSample {
    double seconds = 0;                             // since the recording began
    std::chrono::system_clock::time_point utc{};    // when the reply came
    std::array<std::int32_t, 8> registers{};
    std::array<float, 8> floats{};
};

// The time as 2026-12-15T00:45:01.123Z.
std::string UtcText(std::chrono::system_clock::time_point when);

// "seconds,utc,register0,...,register7,float0,...,float7" and a line end.
std::string ValueCsvHeader();

// One line: seconds with millisecond digits, UTC as 2026-12-15T00:45:01.123Z,
// registers in decimal, floats as the shortest text that reads back as the
// same float. Written the same in every locale.
std::string ValueCsvRow(const ValueSample& sample);
