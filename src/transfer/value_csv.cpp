#include "transfer/value_csv.h"

#include <charconv>
#include <cstdio>

namespace {

template <typename Number, typename... Format>
std::string NumberText(Number value, Format... format) {
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, format...);
    return std::string(text, written.ptr);
}

// The civil date of a day count since 1970-01-01 (proleptic Gregorian), so
// the text needs neither the C library's time zone nor its locale.
void CivilDate(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

std::string UtcText(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const std::int64_t ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
    const std::int64_t msPerDay = 86400000;
    const std::int64_t days = (ms >= 0 ? ms : ms - msPerDay + 1) / msPerDay;
    const std::int64_t inDay = ms - days * msPerDay;
    int year, month, day;
    CivilDate(days, year, month, day);
    char text[80];  // GCC checks the format for any int in every field
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, day,
                  static_cast<int>(inDay / 3600000), static_cast<int>(inDay / 60000 % 60),
                  static_cast<int>(inDay / 1000 % 60), static_cast<int>(inDay % 1000));
    return text;
}

std::string ValueCsvHeader() {
    std::string header = "seconds,utc";
    for (int i = 0; i < 8; ++i) header += ",register" + std::to_string(i);
    for (int i = 0; i < 8; ++i) header += ",float" + std::to_string(i);
    return header + "\n";
}

std::string ValueCsvRow(const ValueSample& sample) {
    std::string row = NumberText(sample.seconds, std::chars_format::fixed, 3) + "," + UtcText(sample.utc);
    for (const std::int32_t value : sample.registers) row += "," + NumberText(value);
    for (const float value : sample.floats) row += "," + NumberText(value);
    return row + "\n";
}
