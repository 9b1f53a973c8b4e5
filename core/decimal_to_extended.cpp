#include "core/decimal_to_extended.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "core/big_unsigned.h"
#include "core/extended_format.h"

namespace dosivane::detail {

namespace {

// 10^4933 is above the largest finite 80-bit value (about 1.19 × 10^4932), so an
// integer of more digits always overflows.
constexpr std::int64_t kMaxFiniteDigits = 4933;
// Values below 10^-4951 are below half the smallest subnormal (about
// 1.82 × 10^-4951) and round to zero.
constexpr std::int64_t kZeroDecade = -4951;
// Largest binary exponent of a finite value's leading bit.
constexpr int kMaxTopExponent = kExtendedBias;

// numerator / denominator × 2^binaryExponent, rounded to nearest, ties to even.
std::optional<long double> RoundQuotient(BigUnsigned numerator, BigUnsigned denominator,
                                         int binaryExponent)
{
    // Scale so that the quotient has at least 67 bits: the 64 significand
    // bits, the rounding bit and spare; the remainder says whether anything
    // below is set.
    const int scale = 67 - (numerator.BitLength() - denominator.BitLength());
    if (scale >= 0)
        numerator.ShiftLeft(scale);
    else
        denominator.ShiftLeft(-scale);
    BigUnsigned quotient;
    BigUnsigned remainder;
    BigUnsigned::Divide(numerator, denominator, quotient, remainder);

    const int quotientUnit = binaryExponent - scale;
    const int quotientBits = quotient.BitLength();
    const int top = quotientBits - 1 + quotientUnit;
    int unit = std::max(top - 63, kExtendedMinUnitExponent);
    const int dropped = unit - quotientUnit;
    std::uint64_t significand = dropped >= quotientBits ? 0 : quotient.BitsFrom(dropped);
    const bool half = quotient.Bit(dropped - 1);
    const bool beyondHalf = !remainder.IsZero() || quotient.AnyBitBelow(dropped - 1);
    if (half && (beyondHalf || (significand & 1u) != 0)) {
        ++significand;
        if (significand == 0) { // carried out of 64 bits
            significand = std::uint64_t{1} << 63;
            ++unit;
        }
    }
    if (significand == 0)
        return 0.0L;
    if (static_cast<int>(std::bit_width(significand)) - 1 + unit > kMaxTopExponent)
        return std::nullopt;
    ExtendedFields fields;
    fields.significand = significand;
    // A significand without its integer bit is subnormal, and then unit is the
    // smallest one.
    fields.biasedExponent = (significand >> 63) != 0
        ? static_cast<std::uint16_t>(unit + 63 + kExtendedBias)
        : std::uint16_t{0};
    return JoinExtended(fields);
}

// The common case of at most 19 digits and a small exponent, in 64-bit
// arithmetic: the significand fits in 64 bits and the power of five in 63 bits
// (multiplying) or in 31 bits (dividing by 32-bit steps).
constexpr int kMaxSmallDigits = 19;
constexpr int kMinSmallExponent = -13;
constexpr int kMaxSmallExponent = 27;

constexpr auto kSmallPowersOf5 = [] {
    std::array<std::uint64_t, kMaxSmallExponent + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 5;
    return powers;
}();

// high:low = a × b.
void MultiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low)
{
    constexpr std::uint64_t mask = 0xFFFFFFFFu;
    const std::uint64_t lowLow = (a & mask) * (b & mask);
    const std::uint64_t lowHigh = (a & mask) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & mask);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & mask) + (highLow & mask);
    low = (middle << 32) | (lowLow & mask);
    high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
}

// (high:low + f) × 2^unit rounded to a normal 80-bit value, where 0 <= f < 1
// and f is not zero exactly when `inexact`; high is not zero when inexact.
long double RoundWide(std::uint64_t high, std::uint64_t low, int unit, bool inexact)
{
    std::uint64_t significand = 0;
    if (high == 0) {
        const int shift = std::countl_zero(low);
        significand = low << shift;
        unit -= shift;
    } else {
        const int dropped = static_cast<int>(std::bit_width(high));
        bool half = false;
        bool beyondHalf = inexact;
        if (dropped == 64) {
            significand = high;
            half = (low >> 63) != 0;
            beyondHalf = beyondHalf || (low << 1) != 0;
        } else {
            significand = (high << (64 - dropped)) | (low >> dropped);
            half = ((low >> (dropped - 1)) & 1u) != 0;
            beyondHalf = beyondHalf || (low & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0;
        }
        unit += dropped;
        if (half && (beyondHalf || (significand & 1u) != 0)) {
            ++significand;
            if (significand == 0) {
                significand = std::uint64_t{1} << 63;
                ++unit;
            }
        }
    }
    ExtendedFields fields;
    fields.significand = significand;
    fields.biasedExponent = static_cast<std::uint16_t>(unit + 63 + kExtendedBias);
    return JoinExtended(fields);
}

// significand × 10^exponent for a significand above zero and an exponent in
// [kMinSmallExponent, kMaxSmallExponent].
long double RoundSmall(std::uint64_t significand, int exponent)
{
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    if (exponent >= 0) {
        MultiplyWide(significand, kSmallPowersOf5[static_cast<std::size_t>(exponent)], high, low);
        return RoundWide(high, low, exponent, false);
    }
    // floor(significand × 2^(shift + 64) / 5^-exponent), 32 bits at a time
    // after the first 64.
    const std::uint64_t divisor = kSmallPowersOf5[static_cast<std::size_t>(-exponent)];
    const int shift = std::countl_zero(significand);
    const std::uint64_t normalised = significand << shift;
    high = normalised / divisor;
    std::uint64_t rest = normalised % divisor;
    const std::uint64_t middle = (rest << 32) / divisor;
    rest = (rest << 32) % divisor;
    const std::uint64_t bottom = (rest << 32) / divisor;
    rest = (rest << 32) % divisor;
    low = (middle << 32) | bottom;
    return RoundWide(high, low, exponent - shift - 64, rest != 0);
}

// significand × 10^exponent, where significand has `digitCount` digits.
std::optional<long double> RoundScaled(const BigUnsigned& significand, std::int64_t digitCount,
                                       std::int64_t exponent)
{
    if (digitCount - 1 + exponent >= kMaxFiniteDigits)
        return std::nullopt;
    if (digitCount + exponent <= kZeroDecade)
        return 0.0L;
    // Now |exponent| < 10^4, and 10^e = 5^e × 2^e.
    const int e = static_cast<int>(exponent);
    if (e >= 0) {
        BigUnsigned numerator = significand;
        numerator.MultiplyByPowerOf5(e);
        return RoundQuotient(std::move(numerator), BigUnsigned(1), e);
    }
    BigUnsigned denominator(1);
    denominator.MultiplyByPowerOf5(-e);
    return RoundQuotient(significand, std::move(denominator), e);
}

} // namespace

std::optional<long double> DecimalToExtended(std::string_view leadingDigits,
                                             std::string_view trailingDigits,
                                             std::int64_t exponent)
{
    const std::size_t total = leadingDigits.size() + trailingDigits.size();
    const auto digitAt = [&](std::size_t i) {
        return i < leadingDigits.size() ? leadingDigits[i] : trailingDigits[i - leadingDigits.size()];
    };
    std::size_t first = 0;
    while (first < total && digitAt(first) == '0')
        ++first;
    if (first == total)
        return 0.0L;
    if (static_cast<std::int64_t>(total - first) > kMaxFiniteDigits)
        return std::nullopt;
    std::size_t end = total;
    while (digitAt(end - 1) == '0')
        --end;
    const auto trailingZeros = static_cast<std::int64_t>(total - end);
    const auto digitCount = static_cast<std::int64_t>(end - first);

    const bool surelyFinite = digitCount + trailingZeros < kMaxFiniteDigits;
    const std::int64_t scaledExponent = trailingZeros + exponent;
    if (digitCount <= kMaxSmallDigits && surelyFinite && scaledExponent >= kMinSmallExponent &&
        scaledExponent <= kMaxSmallExponent) {
        std::uint64_t small = 0;
        for (std::size_t i = first; i < end; ++i)
            small = small * 10 + static_cast<std::uint64_t>(digitAt(i) - '0');
        return RoundSmall(small, static_cast<int>(scaledExponent));
    }

    BigUnsigned significand;
    std::uint32_t chunk = 0;
    std::uint32_t chunkScale = 1;
    for (std::size_t i = first; i < end; ++i) {
        chunk = chunk * 10 + static_cast<std::uint32_t>(digitAt(i) - '0');
        chunkScale *= 10;
        if (chunkScale == 1000000000u) {
            significand.MultiplyAdd(chunkScale, chunk);
            chunk = 0;
            chunkScale = 1;
        }
    }
    if (chunkScale != 1)
        significand.MultiplyAdd(chunkScale, chunk);

    // N = significand × 10^trailingZeros must itself be finite; when the
    // exponent is not negative the whole value is at least N and says it.
    if (exponent < 0 && !surelyFinite && !RoundScaled(significand, digitCount, trailingZeros))
        return std::nullopt;
    return RoundScaled(significand, digitCount, scaledExponent);
}

} // namespace dosivane::detail
