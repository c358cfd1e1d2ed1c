// The kit's float helpers, compiled for this machine and checked bit for bit
// against its own IEEE arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace kit {
#include "../../tools/pic32-toolchain/libm/soft_float.c"
}

namespace {

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Specials, boundaries and both kinds of subnormal, then random bit patterns.
std::vector<float> Operands() {
    const float max = std::numeric_limits<float>::max();
    const float smallestNormal = std::numeric_limits<float>::min();
    const float smallestSubnormal = std::numeric_limits<float>::denorm_min();
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 3.0f, 0.1f, -2.5f, 1e10f, -7e-12f,
                                 max, -max, smallestNormal, -smallestNormal, smallestSubnormal,
                                 FromBits(0x007FFFFF), FromBits(0x00400001), 16777216.0f, 16777217.0f,
                                 2147483648.0f, -2147483648.0f, std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 generator(20240601);
    std::uniform_int_distribution<std::uint32_t> anyBits;
    for (int i = 0; i < 120; ++i) values.push_back(FromBits(anyBits(generator)));
    return values;
}

void ExpectSameFloat(float actual, float expected, float a, float b) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << std::hexfloat << a << " , " << b;
    } else {
        EXPECT_EQ(Bits(actual), Bits(expected)) << std::hexfloat << a << " , " << b << " gave " << actual
                                                 << " instead of " << expected;
    }
}

struct BinaryOperation {
    const char* name;
    std::function<float(float, float)> helper;
    std::function<float(float, float)> reference;
};

void PrintTo(const BinaryOperation& value, std::ostream* out) { *out << value.name; }

class SoftFloatArithmetic : public testing::TestWithParam<BinaryOperation> {};

TEST_P(SoftFloatArithmetic, MatchesIeeeRoundToNearestEven) {
    const std::vector<float> operands = Operands();
    for (float a : operands)
        for (float b : operands) ExpectSameFloat(GetParam().helper(a, b), GetParam().reference(a, b), a, b);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SoftFloatArithmetic,
    testing::Values(BinaryOperation{"Add", kit::__addsf3, std::plus<float>()},
                    BinaryOperation{"Subtract", kit::__subsf3, std::minus<float>()},
                    BinaryOperation{"Multiply", kit::__mulsf3, std::multiplies<float>()},
                    BinaryOperation{"Divide", kit::__divsf3, std::divides<float>()}),
    [](const testing::TestParamInfo<BinaryOperation>& info) { return std::string(info.param.name); });

TEST(SoftFloatComparison, AgreesWithTheOperatorsTheCompilerMapsOntoThem) {
    // The compiler tests each helper's result against zero in a fixed way.
    const std::vector<float> operands = Operands();
    for (float a : operands)
        for (float b : operands) {
            SCOPED_TRACE(testing::Message() << std::hexfloat << a << " , " << b);
            EXPECT_EQ(kit::__eqsf2(a, b) == 0, a == b);
            EXPECT_EQ(kit::__nesf2(a, b) != 0, a != b);
            EXPECT_EQ(kit::__ltsf2(a, b) < 0, a < b);
            EXPECT_EQ(kit::__lesf2(a, b) <= 0, a <= b);
            EXPECT_EQ(kit::__gtsf2(a, b) > 0, a > b);
            EXPECT_EQ(kit::__gesf2(a, b) >= 0, a >= b);
            EXPECT_EQ(kit::__unordsf2(a, b) != 0, std::isunordered(a, b));
        }
}

TEST(SoftFloatConversion, IntegersToFloatRoundLikeTheHardware) {
    std::vector<std::int32_t> integers = {0, 1, -1, 16777217, -16777219, 0x7FFFFFBF, 0x7FFFFFC0,
                                          std::numeric_limits<std::int32_t>::max(),
                                          std::numeric_limits<std::int32_t>::min()};
    std::mt19937 generator(7);
    std::uniform_int_distribution<std::int32_t> anyInteger(std::numeric_limits<std::int32_t>::min());
    for (int i = 0; i < 500; ++i) integers.push_back(anyInteger(generator));

    for (std::int32_t value : integers) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Bits(kit::__floatsisf(value)), Bits(static_cast<float>(value)));
        const auto unsignedValue = static_cast<std::uint32_t>(value);
        EXPECT_EQ(Bits(kit::__floatunsisf(unsignedValue)), Bits(static_cast<float>(unsignedValue)));
    }
}

TEST(SoftFloatConversion, FloatsToIntegersTruncateTowardsZero) {
    for (float value : Operands()) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << value);
        // Only values the C language defines a conversion for.
        if (std::isnan(value)) continue;
        if (value > -2147483649.0f && value < 2147483648.0f) {
            EXPECT_EQ(kit::__fixsfsi(value), static_cast<std::int32_t>(value));
        }
        if (value > -1.0f && value < 4294967296.0f) {
            EXPECT_EQ(kit::__fixunssfsi(value), static_cast<std::uint32_t>(value));
        }
    }
}

TEST(SoftFloatConversion, NegationFlipsOnlyTheSign) {
    for (float value : Operands()) EXPECT_EQ(Bits(kit::__negsf2(value)), Bits(value) ^ 0x80000000u);
}

}  // namespace
