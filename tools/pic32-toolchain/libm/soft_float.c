/* Single-precision arithmetic for a core without an FPU: the helpers that
   the compiler calls for float operations under -msoft-float. IEEE 754
   binary32, round to nearest even, subnormals kept. Only integer operations
   are used here, or these helpers would call themselves. Also compiled on
   the build machine by the toolchain tests, so it stays valid C++. */
#include <stdint.h>

#define SIGN_BIT 0x80000000u
#define DEFAULT_NAN 0x7FC00000u
#define INFINITY_BITS 0x7F800000u

static uint32_t BitsOf(float value)
{
    uint32_t bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    return bits;
}

static float FloatOf(uint32_t bits)
{
    float value;
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

static int IsNan(uint32_t bits)
{
    return (bits & ~SIGN_BIT) > INFINITY_BITS;
}

static int IsInfinity(uint32_t bits)
{
    return (bits & ~SIGN_BIT) == INFINITY_BITS;
}

static int IsZero(uint32_t bits)
{
    return (bits & ~SIGN_BIT) == 0;
}

/* Shifts right and keeps a 1 in bit 0 when any bit shifted out was set, so
   that rounding still sees that the value was not exact. */
static uint32_t ShiftRightSticky(uint32_t value, int count)
{
    if (count == 0)
        return value;
    if (count >= 32)
        return value != 0;
    return (value >> count) | ((value << (32 - count)) != 0);
}

/* A finite non-zero operand as significand (hidden bit at bit 23, also for
   subnormals) and exponent, so that value = significand * 2^(exponent - 150). */
struct Unpacked {
    int exponent;
    uint32_t significand;
};

static struct Unpacked Unpack(uint32_t bits)
{
    struct Unpacked result;
    int field = (int)((bits >> 23) & 0xFF);

    result.significand = bits & 0x7FFFFF;
    if (field != 0) {
        result.exponent = field;
        result.significand |= 0x800000;
    } else {
        int shift = __builtin_clz(result.significand) - 8;
        result.exponent = 1 - shift;
        result.significand <<= shift;
    }
    return result;
}

/* Rounds and packs value = significand * 2^(exponent - 156), where the
   significand's leading 1 sits at bit 30 and bits 0..6 are rounding bits. */
static uint32_t RoundAndPack(uint32_t sign, int exponent, uint32_t significand)
{
    uint32_t roundBits;

    if (exponent >= 0xFE)
        return sign | INFINITY_BITS;
    if (exponent < 0) {
        significand = ShiftRightSticky(significand, -exponent);
        exponent = 0;
    }
    roundBits = significand & 0x7F;
    significand = (significand + 0x40) >> 7;
    if (roundBits == 0x40)
        significand &= ~1u;
    /* Adding lets a rounding carry move into the exponent, up to infinity. */
    return sign + ((uint32_t)exponent << 23) + significand;
}

/* As RoundAndPack, for a non-zero significand below bit 31 whose leading 1
   may sit anywhere. */
static uint32_t NormaliseRoundAndPack(uint32_t sign, int exponent, uint32_t significand)
{
    int shift = __builtin_clz(significand) - 1;
    return RoundAndPack(sign, exponent - shift, significand << shift);
}

static uint32_t QuietNan(uint32_t a, uint32_t b)
{
    return (IsNan(a) ? a : b) | 0x400000;
}

static uint32_t AddBits(uint32_t a, uint32_t b)
{
    struct Unpacked x, y;
    uint32_t sign, large, small;
    int difference;

    if (IsNan(a) || IsNan(b))
        return QuietNan(a, b);
    if (IsInfinity(a))
        return IsInfinity(b) && ((a ^ b) & SIGN_BIT) ? DEFAULT_NAN : a;
    if (IsInfinity(b))
        return b;
    if (IsZero(a))
        return IsZero(b) ? a & b : b;
    if (IsZero(b))
        return a;

    if ((a & ~SIGN_BIT) < (b & ~SIGN_BIT)) {
        uint32_t swap = a;
        a = b;
        b = swap;
    }
    sign = a & SIGN_BIT;
    x = Unpack(a);
    y = Unpack(b);
    /* Leading 1 at bit 29 leaves room for the carry of a sum. */
    large = x.significand << 6;
    difference = x.exponent - y.exponent;
    small = ShiftRightSticky(y.significand << 6, difference);
    if ((a ^ b) & SIGN_BIT) {
        if (large == small)
            return 0;
        return NormaliseRoundAndPack(sign, x.exponent, large - small);
    }
    return NormaliseRoundAndPack(sign, x.exponent, large + small);
}

static uint32_t MultiplyBits(uint32_t a, uint32_t b)
{
    uint32_t sign = (a ^ b) & SIGN_BIT;
    struct Unpacked x, y;
    uint64_t product;
    uint32_t significand;

    if (IsNan(a) || IsNan(b))
        return QuietNan(a, b);
    if (IsInfinity(a) || IsInfinity(b))
        return IsZero(a) || IsZero(b) ? DEFAULT_NAN : sign | INFINITY_BITS;
    if (IsZero(a) || IsZero(b))
        return sign;

    x = Unpack(a);
    y = Unpack(b);
    /* The 48-bit product has its leading 1 at bit 46 or 47. */
    product = (uint64_t)x.significand * y.significand;
    significand = (uint32_t)(product >> 16) | ((uint32_t)product & 0xFFFF ? 1 : 0);
    if (significand & SIGN_BIT)
        return RoundAndPack(sign, x.exponent + y.exponent - 127, ShiftRightSticky(significand, 1));
    return RoundAndPack(sign, x.exponent + y.exponent - 128, significand);
}

static uint32_t DivideBits(uint32_t a, uint32_t b)
{
    uint32_t sign = (a ^ b) & SIGN_BIT;
    struct Unpacked x, y;
    uint32_t quotient = 0;
    uint32_t remainder;
    int fractionBits, i;

    if (IsNan(a) || IsNan(b))
        return QuietNan(a, b);
    if (IsInfinity(a))
        return IsInfinity(b) ? DEFAULT_NAN : sign | INFINITY_BITS;
    if (IsInfinity(b))
        return sign;
    if (IsZero(b))
        return IsZero(a) ? DEFAULT_NAN : sign | INFINITY_BITS;
    if (IsZero(a))
        return sign;

    x = Unpack(a);
    y = Unpack(b);
    /* Long division, one quotient bit per step: the core has no 64-bit
       divide, and the quotient's leading 1 must land on bit 30. */
    fractionBits = x.significand >= y.significand ? 30 : 31;
    remainder = x.significand;
    for (i = 0; i <= fractionBits; ++i) {
        quotient <<= 1;
        if (remainder >= y.significand) {
            remainder -= y.significand;
            quotient |= 1;
        }
        remainder <<= 1;
    }
    quotient |= remainder != 0;
    return RoundAndPack(sign, x.exponent - y.exponent + 156 - fractionBits, quotient);
}

static uint32_t FromUnsigned(uint32_t sign, uint32_t magnitude)
{
    if (magnitude == 0)
        return sign;
    if (magnitude & SIGN_BIT)
        return RoundAndPack(sign, 157, ShiftRightSticky(magnitude, 1));
    return NormaliseRoundAndPack(sign, 156, magnitude);
}

/* Truncates a finite magnitude towards zero; saturates at limit. */
static uint32_t TruncateMagnitude(uint32_t bits, uint32_t limit)
{
    struct Unpacked x;
    int shift;

    if (IsNan(bits))
        return 0;
    if ((bits & ~SIGN_BIT) < 0x3F800000u)
        return 0;
    x = Unpack(bits);
    shift = x.exponent - 150;
    if (shift > 8 || (shift >= 0 && (x.significand << shift) > limit))
        return limit;
    return shift >= 0 ? x.significand << shift : x.significand >> -shift;
}

/* -1, 0 or 1 as a is below, equal to or above b; unordered when a NaN is
   involved. */
static int CompareBits(uint32_t a, uint32_t b, int unordered)
{
    int32_t keyA, keyB;

    if (IsNan(a) || IsNan(b))
        return unordered;
    keyA = (int32_t)(a & ~SIGN_BIT);
    keyB = (int32_t)(b & ~SIGN_BIT);
    if (a & SIGN_BIT)
        keyA = -keyA;
    if (b & SIGN_BIT)
        keyB = -keyB;
    return keyA < keyB ? -1 : keyA > keyB;
}

float __addsf3(float a, float b) { return FloatOf(AddBits(BitsOf(a), BitsOf(b))); }
float __subsf3(float a, float b) { return FloatOf(AddBits(BitsOf(a), BitsOf(b) ^ SIGN_BIT)); }
float __mulsf3(float a, float b) { return FloatOf(MultiplyBits(BitsOf(a), BitsOf(b))); }
float __divsf3(float a, float b) { return FloatOf(DivideBits(BitsOf(a), BitsOf(b))); }
float __negsf2(float a) { return FloatOf(BitsOf(a) ^ SIGN_BIT); }

float __floatsisf(int32_t value)
{
    uint32_t magnitude = (uint32_t)value;
    return value < 0 ? FloatOf(FromUnsigned(SIGN_BIT, 0u - magnitude)) : FloatOf(FromUnsigned(0, magnitude));
}

float __floatunsisf(uint32_t value) { return FloatOf(FromUnsigned(0, value)); }

int32_t __fixsfsi(float value)
{
    uint32_t bits = BitsOf(value);
    if (bits & SIGN_BIT)
        return (int32_t)(0u - TruncateMagnitude(bits, SIGN_BIT));
    return (int32_t)TruncateMagnitude(bits, 0x7FFFFFFFu);
}

uint32_t __fixunssfsi(float value)
{
    uint32_t bits = BitsOf(value);
    return bits & SIGN_BIT ? 0 : TruncateMagnitude(bits, 0xFFFFFFFFu);
}

/* The comparison helpers answer so that the caller's test against zero is
   false for NaN operands. */
int __eqsf2(float a, float b) { return CompareBits(BitsOf(a), BitsOf(b), 1); }
int __nesf2(float a, float b) { return CompareBits(BitsOf(a), BitsOf(b), 1); }
int __ltsf2(float a, float b) { return CompareBits(BitsOf(a), BitsOf(b), 1); }
int __lesf2(float a, float b) { return CompareBits(BitsOf(a), BitsOf(b), 1); }
int __gtsf2(float a, float b) { return CompareBits(BitsOf(a), BitsOf(b), -1); }
int __gesf2(float a, float b) { return CompareBits(BitsOf(a), BitsOf(b), -1); }
int __unordsf2(float a, float b) { return IsNan(BitsOf(a)) || IsNan(BitsOf(b)); }
