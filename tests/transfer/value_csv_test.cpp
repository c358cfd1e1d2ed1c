// The debug values as CSV: the header, and rows that read back as the values sent.
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "transfer/value_csv.h"

namespace {

std::vector<std::string> Fields(const std::string& line) {
    EXPECT_EQ(line.back(), '\n');
    std::vector<std::string> fields;
    std::stringstream stream(line.substr(0, line.size() - 1));
    std::string field;
    while (std::getline(stream, field, ',')) fields.push_back(field);
    return fields;
}

std::chrono::system_clock::time_point Utc(long long milliseconds) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(milliseconds));
}

}  // namespace

TEST(ValueCsvTest, HeaderNamesTimeThenEveryChannel) {
    const std::vector<std::string> names = Fields(ValueCsvHeader());
    ASSERT_EQ(names.size(), 18u);
    EXPECT_EQ(names[0], "seconds");
    EXPECT_EQ(names[1], "utc");
    EXPECT_EQ(names[2], "register0");
    EXPECT_EQ(names[9], "register7");
    EXPECT_EQ(names[10], "float0");
    EXPECT_EQ(names[17], "float7");
}

TEST(ValueCsvTest, TimesAreSecondsAndUtc) {
    struct Case {
        double seconds;
        long long utcMs;
        const char* secondsText;
        const char* utcText;
    };
    const Case cases[] = {
        {0, 0, "0.000", "1970-01-01T00:00:00.000Z"},
        {0.1, 1797295501123, "0.100", "2026-12-15T00:45:01.123Z"},
        {599.9996, 951782400999, "600.000", "2000-02-29T00:00:00.999Z"},  // a leap day
        {12.5, 4102444799000, "12.500", "2099-12-31T23:59:59.000Z"},
        {3.25, -1, "3.250", "1969-12-31T23:59:59.999Z"},
    };
    for (const Case& c : cases) {
        ValueSample sample;
        sample.seconds = c.seconds;
        sample.utc = Utc(c.utcMs);
        const std::vector<std::string> fields = Fields(ValueCsvRow(sample));
        ASSERT_EQ(fields.size(), 18u);
        EXPECT_EQ(fields[0], c.secondsText) << c.utcText;
        EXPECT_EQ(fields[1], c.utcText);
    }
}

TEST(ValueCsvTest, ValuesReadBackExactly) {
    ValueSample sample;
    sample.registers = {0, 1, -1, 2147483647, -2147483647 - 1, 42, -7, 100000};
    sample.floats = {0.0f, 0.1f, -1.5f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 123456.789f, -0.0f};
    const std::vector<std::string> fields = Fields(ValueCsvRow(sample));
    ASSERT_EQ(fields.size(), 18u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(std::stoll(fields[2 + i]), sample.registers[i]) << fields[2 + i];
        const std::string& text = fields[10 + i];
        EXPECT_EQ(text.find(','), std::string::npos);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), sample.floats[i]) << text;
    }
    EXPECT_EQ(fields[10], "0");
    EXPECT_EQ(fields[11], "0.1");
}
