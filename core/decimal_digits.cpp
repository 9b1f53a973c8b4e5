#include "core/decimal_digits.h"

#include <bit>

#include "core/big_unsigned.h"
#include "core/extended_format.h"

namespace dosivane::detail {

namespace {

constexpr std::uint64_t kDigitsLow = 100000000000000000u;   // 10^17
constexpr std::uint64_t kDigitsHigh = 1000000000000000000u; // 10^18

// floor(e × log10(2)) for the binary exponents of 80-bit values, or one less.
int FloorLog10OfPowerOf2(int e)
{
    return static_cast<int>((static_cast<std::int64_t>(e) * 1292913986) >> 32);
}

} // namespace

DecimalDigits ExactDecimalDigits(long double value)
{
    const ExtendedFields fields = SplitExtended(value);
    const int unit = UnitExponent(fields.biasedExponent);
    const int top = static_cast<int>(std::bit_width(fields.significand)) - 1 + unit;
    // The magnitude lies in [10^(x-1), 10^x) for this x or the next one.
    int x = FloorLog10OfPowerOf2(top) + 1;
    for (;;) {
        // digits = magnitude × 10^(18 - x) = significand × 5^scale × 2^(unit + scale)
        const int scale = kSignificantDigits - x;
        BigUnsigned numerator(fields.significand);
        BigUnsigned denominator(1);
        if (scale >= 0)
            numerator.MultiplyByPowerOf5(scale);
        else
            denominator.MultiplyByPowerOf5(-scale);
        if (unit + scale >= 0)
            numerator.ShiftLeft(unit + scale);
        else
            denominator.ShiftLeft(-(unit + scale));
        BigUnsigned quotient;
        BigUnsigned remainder;
        BigUnsigned::Divide(numerator, denominator, quotient, remainder);
        std::uint64_t digits = quotient.BitsFrom(0);
        if (quotient.BitLength() > 64 || digits >= kDigitsHigh) {
            ++x;
            continue;
        }
        if (digits < kDigitsLow) {
            --x;
            continue;
        }
        remainder.ShiftLeft(1);
        const int half = Compare(remainder, denominator);
        if (half > 0 || (half == 0 && (digits & 1u) != 0))
            ++digits;
        if (digits == kDigitsHigh) {
            digits = kDigitsLow;
            ++x;
        }
        return {digits, x};
    }
}

} // namespace dosivane::detail
