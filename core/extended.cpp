#include "core/extended.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>

#include "core/wide_unsigned.h"

namespace dosivane {

namespace {

using detail::Unsigned128;

// A binary format as rounding sees it: the bits of its significand and the
// binary exponents of the leading bit of its normal values.
struct BinaryFormat {
    int precision;
    int minExponent;
    int maxExponent;
};

constexpr BinaryFormat kExtendedFormat{64, 1 - Extended::kBias, Extended::kBias};
constexpr BinaryFormat kDoubleFormat{53, -1022, 1023};

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr int kDoubleBias = 1023;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << 52) - 1;

// What an encoding holds, as the x87 reads it.
enum class EncodingClass { Zero, Finite, Infinite, NaN, Unsupported };

EncodingClass ClassOf(const Extended& value)
{
    const bool integerBit = (value.Significand() & kIntegerBit) != 0;
    if (value.BiasedExponent() == Extended::kMaxBiasedExponent) {
        if (!integerBit)
            return EncodingClass::Unsupported; // pseudo-infinity or pseudo-NaN
        return (value.Significand() << 1) == 0 ? EncodingClass::Infinite : EncodingClass::NaN;
    }
    if (value.BiasedExponent() == 0) // subnormal, or pseudo-denormal with the integer bit set
        return value.Significand() == 0 ? EncodingClass::Zero : EncodingClass::Finite;
    return integerBit ? EncodingClass::Finite : EncodingClass::Unsupported; // unnormal
}

// A finite non-zero magnitude: significand × 2^exponent, leading bit at 63.
struct Magnitude {
    std::uint64_t significand;
    int exponent;
};

Magnitude MagnitudeOf(const Extended& value)
{
    const int shift = std::countl_zero(value.Significand());
    return {value.Significand() << shift, value.UnitExponent() - shift};
}

// The x87's "real indefinite", the result of every invalid operation.
constexpr Extended kDefaultNaN = Extended::FromFields(true, Extended::kMaxBiasedExponent, kIntegerBit | kQuietBit);

Extended Quieted(const Extended& nan)
{
    return Extended::FromFields(nan.Negative(), nan.BiasedExponent(), nan.Significand() | kQuietBit);
}

// What an operation gives when an operand is not a number, and nothing when
// both are: the default NaN for an encoding the x87 does not support; for a
// NaN, a quiet one before a signalling one, otherwise the one with the
// larger significand (the positive one when they are equal), made quiet.
std::optional<Extended> NotANumberResult(const Extended& a, const Extended& b, EncodingClass classA,
                                        EncodingClass classB)
{
    if (classA == EncodingClass::Unsupported || classB == EncodingClass::Unsupported)
        return kDefaultNaN;
    if (classA != EncodingClass::NaN && classB != EncodingClass::NaN)
        return std::nullopt;
    if (classA != EncodingClass::NaN)
        return Quieted(b);
    if (classB != EncodingClass::NaN)
        return Quieted(a);
    const bool quietA = (a.Significand() & kQuietBit) != 0;
    const bool quietB = (b.Significand() & kQuietBit) != 0;
    if (quietA != quietB)
        return quietA ? a : b;
    if (a.Significand() != b.Significand())
        return Quieted(b.Significand() > a.Significand() ? b : a);
    return Quieted(a.Negative() ? b : a);
}

// Where rounding takes a magnitude: to zero, to a finite value, or beyond
// the format's largest finite value.
enum class RoundedTo { Zero, Finite, Infinity };

// A magnitude rounded to a format: zero, infinity, or significand × 2^unit
// where the significand has at most `precision` bits and lacks its leading
// one only below the normal range.
struct Rounded {
    RoundedTo to;
    std::uint64_t significand = 0;
    int unit = 0;
};

// significand × 2^exponent rounded to nearest with ties to even, for a
// significand with its leading bit at bit 127: one rounding step, however
// far below the normal range the value lies.
Rounded Round(const BinaryFormat& format, const Unsigned128& significand, int exponent)
{
    const int leading = exponent + 127;
    int unit = std::max(leading, format.minExponent) - (format.precision - 1);
    const int dropped = unit - exponent; // at least 128 - precision >= 64
    if (dropped > 128)
        return {RoundedTo::Zero}; // below half the smallest subnormal
    // The kept bits, and the dropped ones compared with half a unit.
    std::uint64_t kept = 0;
    Unsigned128 rest = significand;
    Unsigned128 half;
    if (dropped < 128) {
        const int shift = dropped - 64;
        kept = significand.high >> shift;
        rest.high = shift == 0 ? 0 : significand.high & ((std::uint64_t{1} << shift) - 1);
        half = shift == 0 ? Unsigned128{0, kIntegerBit} : Unsigned128{std::uint64_t{1} << (shift - 1), 0};
    } else {
        half = {kIntegerBit, 0};
    }
    const bool aboveHalf = rest.high > half.high || (rest.high == half.high && rest.low > half.low);
    const bool atHalf = rest.high == half.high && rest.low == half.low;
    if (aboveHalf || (atHalf && (kept & 1u) != 0)) {
        ++kept;
        const std::uint64_t leadingOne = std::uint64_t{1} << (format.precision - 1);
        if (kept == 0 || (format.precision < 64 && kept == leadingOne << 1)) { // carried out of the significand
            kept = leadingOne;
            ++unit;
        }
    }
    if (kept == 0)
        return {RoundedTo::Zero};
    if (static_cast<int>(std::bit_width(kept)) - 1 + unit > format.maxExponent)
        return {RoundedTo::Infinity};
    return {RoundedTo::Finite, kept, unit};
}

Extended PackExtended(bool negative, const Rounded& rounded)
{
    switch (rounded.to) {
    case RoundedTo::Zero:
        return Extended::FromFields(negative, 0, 0);
    case RoundedTo::Infinity:
        return Extended::FromFields(negative, Extended::kMaxBiasedExponent, kIntegerBit);
    case RoundedTo::Finite:
        break;
    }
    const bool normal = (rounded.significand & kIntegerBit) != 0;
    const int biased = normal ? rounded.unit + 63 + Extended::kBias : 0;
    return Extended::FromFields(negative, static_cast<std::uint16_t>(biased), rounded.significand);
}

double DoubleFromBits(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint64_t BitsOfDouble(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double PackDouble(bool negative, const Rounded& rounded)
{
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    switch (rounded.to) {
    case RoundedTo::Zero:
        return DoubleFromBits(sign);
    case RoundedTo::Infinity:
        return DoubleFromBits(sign | std::uint64_t{0x7FF} << 52);
    case RoundedTo::Finite:
        break;
    }
    const bool normal = (rounded.significand >> 52) != 0;
    const auto biased = static_cast<std::uint64_t>(normal ? rounded.unit + 52 + kDoubleBias : 0);
    return DoubleFromBits(sign | biased << 52 | (rounded.significand & kDoubleFractionMask));
}

// value / 2^shift, with whatever is shifted out folded into the last bit:
// rounding stays exact as long as that bit lies two or more bits below the
// rounding bit.
Unsigned128 ShiftRightJamming(const Unsigned128& value, int shift)
{
    if (shift == 0)
        return value;
    if (shift >= 128)
        return {0, (value.high | value.low) != 0 ? 1u : 0u};
    Unsigned128 shifted;
    std::uint64_t lost = 0;
    if (shift >= 64) {
        shifted.low = shift == 64 ? value.high : value.high >> (shift - 64);
        lost = value.low | (shift == 64 ? 0 : value.high << (128 - shift));
    } else {
        shifted.high = value.high >> shift;
        shifted.low = (value.low >> shift) | (value.high << (64 - shift));
        lost = value.low << (64 - shift);
    }
    shifted.low |= lost != 0 ? 1u : 0u;
    return shifted;
}

Unsigned128 ShiftLeft(const Unsigned128& value, int shift)
{
    if (shift == 0)
        return value;
    if (shift >= 64)
        return {value.low << (shift - 64), 0};
    return {(value.high << shift) | (value.low >> (64 - shift)), value.low << shift};
}

struct WideQuotient {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

// (dividend.high × 2^64 + dividend.low) ÷ divisor, for a divisor with its top
// bit set and dividend.high < divisor, so that the quotient fits in 64 bits.
// Long division in two 32-bit digits (Knuth's algorithm D, the divisor being
// already normalized) in plain 64-bit arithmetic, which every compiler has,
// where a 128-bit integer type is not.
WideQuotient DivideWide(const Unsigned128& dividend, std::uint64_t divisor)
{
    constexpr std::uint64_t base = std::uint64_t{1} << 32;
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & (base - 1);
    // The quotient digit of partial × 2^32 + next, for partial < divisor:
    // estimated from the divisor's high digit, which overestimates it by at
    // most 2, then corrected.
    const auto digit = [&](std::uint64_t partial, std::uint64_t next) {
        std::uint64_t estimate = partial / divisorHigh;
        std::uint64_t rest = partial % divisorHigh;
        while (estimate >= base || estimate * divisorLow > (rest << 32 | next)) {
            --estimate;
            rest += divisorHigh;
            if (rest >= base)
                break;
        }
        return estimate;
    };
    const std::uint64_t next1 = dividend.low >> 32;
    const std::uint64_t next0 = dividend.low & (base - 1);
    const std::uint64_t high = digit(dividend.high, next1);
    // Below the divisor, so exact modulo 2^64.
    const std::uint64_t partial = (dividend.high << 32 | next1) - high * divisor;
    const std::uint64_t low = digit(partial, next0);
    return {high << 32 | low, (partial << 32 | next0) - low * divisor};
}

int CountLeadingZeros(const Unsigned128& value)
{
    return value.high != 0 ? std::countl_zero(value.high) : 64 + std::countl_zero(value.low);
}

} // namespace

Extended Extended::FromDouble(double value)
{
    const std::uint64_t bits = BitsOfDouble(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & kDoubleFractionMask;
    if (biased == 0x7FF) {
        const std::uint64_t payload = fraction == 0 ? 0 : (fraction << 11) | kQuietBit;
        return FromFields(negative, kMaxBiasedExponent, kIntegerBit | payload);
    }
    if (biased == 0) {
        if (fraction == 0)
            return FromFields(negative, 0, 0);
        const int shift = std::countl_zero(fraction);
        return FromFields(negative, static_cast<std::uint16_t>(-1074 - shift + 63 + kBias), fraction << shift);
    }
    return FromFields(negative, static_cast<std::uint16_t>(biased - kDoubleBias + kBias), kIntegerBit | fraction << 11);
}

Extended Extended::FromInteger(std::int64_t value)
{
    if (value == 0)
        return {};
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    return FromFields(value < 0, static_cast<std::uint16_t>(63 - shift + kBias), magnitude << shift);
}

Extended Extended::FromBytes(const Bytes& bytes)
{
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = significand << 8 | bytes[static_cast<std::size_t>(i)];
    Extended value;
    value.significand_ = significand;
    value.signAndExponent_ = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
    return value;
}

Extended::Bytes Extended::ToBytes() const
{
    Bytes bytes{};
    for (std::size_t i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(significand_ >> (8 * i));
    bytes[8] = static_cast<std::uint8_t>(signAndExponent_);
    bytes[9] = static_cast<std::uint8_t>(signAndExponent_ >> 8);
    return bytes;
}

Extended operator*(Extended a, Extended b)
{
    const EncodingClass classA = ClassOf(a);
    const EncodingClass classB = ClassOf(b);
    const bool negative = a.Negative() != b.Negative();
    if (const auto result = NotANumberResult(a, b, classA, classB))
        return *result;
    if (classA == EncodingClass::Infinite || classB == EncodingClass::Infinite) {
        if (classA == EncodingClass::Zero || classB == EncodingClass::Zero)
            return kDefaultNaN;
        return Extended::FromFields(negative, Extended::kMaxBiasedExponent, kIntegerBit);
    }
    if (classA == EncodingClass::Zero || classB == EncodingClass::Zero)
        return Extended::FromFields(negative, 0, 0);
    const Magnitude x = MagnitudeOf(a);
    const Magnitude y = MagnitudeOf(b);
    // Two 64-bit significands with their leading one give 127 or 128 bits.
    Unsigned128 product = detail::MultiplyWide(x.significand, y.significand);
    int exponent = x.exponent + y.exponent;
    if ((product.high & kIntegerBit) == 0) {
        product = ShiftLeft(product, 1);
        --exponent;
    }
    return PackExtended(negative, Round(kExtendedFormat, product, exponent));
}

Extended operator+(Extended a, Extended b)
{
    const EncodingClass classA = ClassOf(a);
    const EncodingClass classB = ClassOf(b);
    if (const auto result = NotANumberResult(a, b, classA, classB))
        return *result;
    if (classA == EncodingClass::Infinite || classB == EncodingClass::Infinite) {
        if (classA == EncodingClass::Infinite && classB == EncodingClass::Infinite && a.Negative() != b.Negative())
            return kDefaultNaN;
        return classA == EncodingClass::Infinite ? a : b;
    }
    if (classA == EncodingClass::Zero && classB == EncodingClass::Zero)
        return Extended::FromFields(a.Negative() && b.Negative(), 0, 0);
    if (classA == EncodingClass::Zero || classB == EncodingClass::Zero) {
        // The other operand, in its canonical encoding.
        const Extended& value = classA == EncodingClass::Zero ? b : a;
        const Magnitude x = MagnitudeOf(value);
        return PackExtended(value.Negative(), Round(kExtendedFormat, {x.significand, 0}, x.exponent - 64));
    }
    Magnitude x = MagnitudeOf(a);
    Magnitude y = MagnitudeOf(b);
    bool negative = a.Negative();
    if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand)) {
        std::swap(x, y);
        negative = b.Negative();
    }
    // The larger magnitude in the high half; the smaller shifted to its
    // scale, with whatever it loses folded into its last bit, which lies 63
    // bits or more below the rounding bit.
    const Unsigned128 larger{x.significand, 0};
    const Unsigned128 smaller = ShiftRightJamming({y.significand, 0}, x.exponent - y.exponent);
    int exponent = x.exponent - 64;
    Unsigned128 sum;
    if (a.Negative() == b.Negative()) {
        std::uint64_t carry = 0;
        sum.low = detail::AddWithCarry(larger.low, smaller.low, carry);
        sum.high = detail::AddWithCarry(larger.high, smaller.high, carry);
        if (carry != 0) {
            sum = ShiftRightJamming(sum, 1);
            sum.high |= kIntegerBit;
            ++exponent;
        }
    } else {
        sum.low = larger.low - smaller.low;
        sum.high = larger.high - smaller.high - (larger.low < smaller.low ? 1u : 0u);
        if (sum.high == 0 && sum.low == 0)
            return {}; // x + (-x) is +0
        const int shift = CountLeadingZeros(sum);
        sum = ShiftLeft(sum, shift);
        exponent -= shift;
    }
    return PackExtended(negative, Round(kExtendedFormat, sum, exponent));
}

Extended operator/(Extended a, Extended b)
{
    const EncodingClass classA = ClassOf(a);
    const EncodingClass classB = ClassOf(b);
    const bool negative = a.Negative() != b.Negative();
    if (const auto result = NotANumberResult(a, b, classA, classB))
        return *result;
    if (classA == classB && (classA == EncodingClass::Infinite || classA == EncodingClass::Zero))
        return kDefaultNaN;
    if (classA == EncodingClass::Infinite || classB == EncodingClass::Zero)
        return Extended::FromFields(negative, Extended::kMaxBiasedExponent, kIntegerBit);
    if (classA == EncodingClass::Zero || classB == EncodingClass::Infinite)
        return Extended::FromFields(negative, 0, 0);
    const Magnitude x = MagnitudeOf(a);
    const Magnitude y = MagnitudeOf(b);
    // The quotient of the significands lies between 1/2 and 2. Doubling the
    // dividend's when it is the smaller brings it to [1, 2): its leading bit
    // is then 1, and the next 64 bits, with the remainder for the bits
    // beyond, come from one division of (2x - y or x - y) × 2^64 by y, both
    // differences below y and so exact modulo 2^64.
    int exponent = x.exponent - y.exponent;
    std::uint64_t rest = x.significand - y.significand;
    if (x.significand < y.significand) {
        rest += x.significand;
        --exponent;
    }
    const WideQuotient fraction = DivideWide({rest, 0}, y.significand);
    // 1.fraction with the remainder folded into the last bit, 63 bits below
    // the rounding bit.
    const Unsigned128 quotient{kIntegerBit | fraction.quotient >> 1,
                               fraction.quotient << 63 | (fraction.remainder != 0 ? 1u : 0u)};
    return PackExtended(negative, Round(kExtendedFormat, quotient, exponent - 127));
}

double ToDouble(Extended value)
{
    const std::uint64_t sign = value.Negative() ? std::uint64_t{1} << 63 : 0;
    switch (ClassOf(value)) {
    case EncodingClass::Unsupported:
        return DoubleFromBits(std::uint64_t{0xFFF8} << 48);
    case EncodingClass::NaN:
        return DoubleFromBits(sign | std::uint64_t{0x7FF} << 52 | std::uint64_t{1} << 51 |
                              ((value.Significand() >> 11) & kDoubleFractionMask));
    case EncodingClass::Infinite:
        return DoubleFromBits(sign | std::uint64_t{0x7FF} << 52);
    case EncodingClass::Zero:
        return DoubleFromBits(sign);
    case EncodingClass::Finite:
        break;
    }
    const Magnitude x = MagnitudeOf(value);
    return PackDouble(value.Negative(), Round(kDoubleFormat, {x.significand, 0}, x.exponent - 64));
}

} // namespace dosivane
