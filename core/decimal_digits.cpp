#include "core/decimal_digits.h"

#include <bit>

#include "core/big_unsigned.h"
#include "core/powers_of_ten.h"
#include "core/wide_unsigned.h"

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

DecimalDigits ExactDecimalDigits(Extended value)
{
    if (const std::optional<DecimalDigits> digits = DecimalDigitsByBounds(value))
        return *digits;
    return DecimalDigitsByDivision(value);
}

std::optional<DecimalDigits> DecimalDigitsByBounds(Extended value)
{
    // magnitude = m × 2^unit with the leading bit of m at bit 63.
    const int shift = std::countl_zero(value.Significand());
    const std::uint64_t m = value.Significand() << shift;
    const int unit = value.UnitExponent() - shift;
    int x = FloorLog10OfPowerOf2(63 + unit) + 1;
    int step = 0; // the direction x moved in: moving back means the bounds straddle a power of ten
    for (;;) {
        // With T × 2^e <= 10^(18 - x) < (T + slack) × 2^e, magnitude × 10^(18 - x)
        // lies between m × T and m × (T + slack), both times 2^(unit + e),
        // and is m × T × 2^(unit + e) when T is exact. Rounding to an integer
        // is monotonic, so when both bounds round to the same integer, so
        // does the value between them.
        const std::optional<ScaledPowerOfTen> power = PowerOfTen(kSignificantDigits - x);
        if (!power)
            return std::nullopt;
        const Unsigned256 lower = MultiplyWide(Unsigned128{0, m}, power->significand);
        // lower has 191 or 192 bits, so while magnitude × 10^(18 - x) is below
        // 2^64 at least 126 bits lie below its units.
        const int dropped = -(unit + power->exponent);
        const std::uint64_t whole = BitsFrom(lower, dropped);
        if (BitWidth(lower) - dropped > 64 || whole >= kDigitsHigh) {
            if (step < 0)
                return std::nullopt;
            step = 1;
            ++x;
            continue;
        }
        if (whole < kDigitsLow) {
            if (step > 0)
                return std::nullopt;
            step = -1;
            --x;
            continue;
        }
        const RoundedBits low = RoundShiftRight(lower, dropped);
        if (!power->exact) {
            Unsigned256 upper = lower;
            Add(upper, Widen(MultiplyWide(m, kPowerOfTenSlack)));
            if (RoundShiftRight(upper, dropped).bits != low.bits)
                return std::nullopt;
        }
        if (low.bits == kDigitsHigh)
            return DecimalDigits{kDigitsLow, x + 1};
        return DecimalDigits{low.bits, x};
    }
}

DecimalDigits DecimalDigitsByDivision(Extended value)
{
    const int unit = value.UnitExponent();
    const int top = static_cast<int>(std::bit_width(value.Significand())) - 1 + unit;
    // The magnitude lies in [10^(x-1), 10^x) for this x or the next one.
    int x = FloorLog10OfPowerOf2(top) + 1;
    for (;;) {
        // digits = magnitude × 10^(18 - x) = significand × 5^scale × 2^(unit + scale)
        const int scale = kSignificantDigits - x;
        BigUnsigned numerator(value.Significand());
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
