// The value axis's ticks: round steps, labels with the digits the step
// needs and no more, and nothing for a range that is none.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/axis_ticks.h"

namespace {

std::vector<std::string> Labels(const std::vector<AxisTick>& ticks) {
    std::vector<std::string> labels;
    for (const AxisTick& tick : ticks) labels.push_back(tick.label.utf8_string());
    return labels;
}

TEST(RoundTicks, StepsOfOneTwoOrFiveTimesAPowerOfTenLabelledWithTheDigitsTheyNeed) {
    const struct {
        double low, high;
        int mostTicks;
        std::vector<std::string> labels;
    } cases[] = {
        {-7.3, 50.9, 6, {"0", "10", "20", "30", "40", "50"}},  // a counter's range with room
        {-1.1, 1.1, 5, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},  // a sine's
        {-0.25, 0.25, 3, {"-0.2", "0.0", "0.2"}},
        {-7.12, -6.93, 4, {"-7.10", "-7.05", "-7.00", "-6.95"}},
        {0.001, 0.0042, 4, {"0.001", "0.002", "0.003", "0.004"}},
        {-5, 105, 5, {"0", "50", "100"}},
        {0, 1000, 2, {"0", "1000"}},
        {-2.2e9, 2.2e9, 5, {"-2e+09", "-1e+09", "0", "1e+09", "2e+09"}},  // a register's whole range
        {2.41e9, 2.93e9, 6, {"2.5e+09", "2.6e+09", "2.7e+09", "2.8e+09", "2.9e+09"}},
        {0.5e-7, 5.5e-7, 5, {"1e-07", "2e-07", "3e-07", "4e-07", "5e-07"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.low) + " to " + std::to_string(row.high));
        const std::vector<AxisTick> ticks = RoundTicks(row.low, row.high, row.mostTicks);
        EXPECT_EQ(Labels(ticks), row.labels);
        for (const AxisTick& tick : ticks) {
            EXPECT_GE(tick.value, row.low);
            EXPECT_LE(tick.value, row.high);
            EXPECT_EQ(std::stod(tick.label.utf8_string()), tick.value) << "the label names the value";
        }
    }
}

TEST(RoundTicks, NoneForARangeThatIsNone) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double cases[][2] = {{3, 3}, {5, 1}, {0, infinity}, {-infinity, 0}, {std::nan(""), 1}};
    for (const auto& range : cases)
        EXPECT_TRUE(RoundTicks(range[0], range[1], 5).empty()) << range[0] << " to " << range[1];
}

// Two steps of a double apart at 1e22: the multiples of the step there are
// beyond 2^53, where adding one to them changes nothing.
TEST(RoundTicks, EndsWhereAddingOneNoLongerChangesAMultiple) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double high = std::nextafter(std::nextafter(1e22, infinity), infinity);
    EXPECT_LE(RoundTicks(1e22, high, 5).size(), 5u);
}

}  // namespace
