#include "core/decimal_to_extended.h"

#include <algorithm>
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
    const bool surelyFinite = digitCount + trailingZeros < kMaxFiniteDigits;
    if (exponent < 0 && !surelyFinite && !RoundScaled(significand, digitCount, trailingZeros))
        return std::nullopt;
    return RoundScaled(significand, digitCount, trailingZeros + exponent);
}

} // namespace dosivane::detail
