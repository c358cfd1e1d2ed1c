// The device list's order: numbers inside the texts by their value.
#include <gtest/gtest.h>

#include "app/natural_order.h"

TEST(NaturalOrderTest, OrdersDigitRunsByValue) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Runs of digits compare as numbers, so 9 comes before 10 although the character 9 sorts after
    // 1. 007 and 7 have the same value, so neither is less. A text that begins the other one comes
    // first.
    const Case cases[] = {
        {"10.0.0.9", "10.0.0.10", true},     {"10.0.0.10", "10.0.0.9", false},  {"192.168.1.2", "10.0.0.1", false},
        {"127.0.0.2", "127.0.0.2", false},   {"0102", "0103", true},            {"1E240", "1F000", true},
        {"A", "B", true},                    {"", "0", true},                   {"0", "", false},
        {"10.0.0.1", "10.0.0.1x", true},     {"007", "7", false},               {"7", "007", false},
    };
    for (const Case& c : cases) EXPECT_EQ(NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}
