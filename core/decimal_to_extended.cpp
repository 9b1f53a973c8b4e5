#include "core/decimal_to_extended.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/big_unsigned.h"
#include "core/powers_of_ten.h"
#include "core/wide_unsigned.h"

namespace dosivane::detail {

namespace {

// 10^4933 is above the largest finite 80-bit value (about 1.19 × 10^4932), so an
// integer of more digits always overflows.
constexpr std::int64_t kMaxFiniteDigits = 4933;
// Values below 10^-4951 are below half the smallest subnormal (about
// 1.82 × 10^-4951) and round to zero.
constexpr std::int64_t kZeroDecade = -4951;
// Largest binary exponent of a finite value's leading bit.
constexpr int kMaxTopExponent = Extended::kBias;
// The digits of N that the fast path multiplies: 10^38 < 2^127, and a head
// of 38 digits bounds the value within a relative 10^-37, far finer than the
// 2^-65 that rounding to 64 bits must resolve.
constexpr std::int64_t kHeadDigits = 38;
// Numbers of at most 19 digits, all that a pupil types, fit in 64 bits and
// are read in one pass.
constexpr std::size_t kShortDigits = 19;

// The digits of N without its leading and trailing zeros: those of the
// integer digits, then those of the fraction digits.
class SignificantDigits {
public:
    explicit SignificantDigits(const DecimalText& number)
        : integer_(number.integerDigits), fraction_(number.fractionDigits)
    {
        const std::size_t firstInInteger = integer_.find_first_not_of('0');
        if (firstInInteger == std::string_view::npos) {
            integer_ = {};
            fraction_.remove_prefix(std::min(fraction_.find_first_not_of('0'), fraction_.size()));
        } else {
            integer_.remove_prefix(firstInInteger);
        }
        const std::size_t lastInFraction = fraction_.find_last_not_of('0');
        if (lastInFraction == std::string_view::npos) {
            trailingZeros_ = static_cast<std::int64_t>(fraction_.size());
            fraction_ = {};
            const std::size_t kept = integer_.find_last_not_of('0') + 1; // 0 when all are zeros
            trailingZeros_ += static_cast<std::int64_t>(integer_.size() - kept);
            integer_ = integer_.substr(0, kept);
        } else {
            trailingZeros_ = static_cast<std::int64_t>(fraction_.size() - lastInFraction - 1);
            fraction_ = fraction_.substr(0, lastInFraction + 1);
        }
    }

    std::int64_t Count() const { return static_cast<std::int64_t>(integer_.size() + fraction_.size()); }
    std::int64_t TrailingZeros() const { return trailingZeros_; }

    // Calls use(d) with the value d of each significant digit from `from` to
    // `to` (excluded), in order.
    template <typename Use>
    void Visit(std::size_t from, std::size_t to, Use use) const
    {
        const std::size_t split = integer_.size();
        for (std::size_t i = from; i < std::min(to, split); ++i)
            use(static_cast<std::uint32_t>(integer_[i] - '0'));
        for (std::size_t i = std::max(from, split); i < to; ++i)
            use(static_cast<std::uint32_t>(fraction_[i - split] - '0'));
    }

private:
    std::string_view integer_;
    std::string_view fraction_;
    std::int64_t trailingZeros_ = 0;
};

// The 80-bit value significand × 2^unit, where unit is the smallest one
// when the significand lacks its integer bit (subnormal); nullopt beyond the
// largest finite value.
std::optional<Extended> ValueOf(std::uint64_t significand, int unit)
{
    if (significand == 0)
        return Extended();
    if (static_cast<int>(std::bit_width(significand)) - 1 + unit > kMaxTopExponent)
        return std::nullopt;
    const int biased = (significand >> 63) != 0 ? unit - Extended::kMinUnitExponent + 1 : 0;
    return Extended::FromFields(false, static_cast<std::uint16_t>(biased), significand);
}

// value × 2^exponent rounded to the 80-bit format (nearest, ties to even,
// subnormals included), for a value of at least 128 bits whose leading bits
// are `leading`; nullopt beyond the largest finite value.
std::optional<Extended> RoundProduct(const Unsigned256& value, const LeadingBits& leading, int exponent)
{
    int unit = leading.dropped + 64 + exponent;
    std::uint64_t significand = leading.bits.high;
    if (unit >= Extended::kMinUnitExponent) {
        // A normal value: the rounding bit is the leading bit of the low half.
        const bool half = (leading.bits.low >> 63) != 0;
        const bool beyondHalf = (leading.bits.low << 1) != 0 || leading.sticky;
        if (half && (beyondHalf || (significand & 1u) != 0) && ++significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++unit;
        }
        return ValueOf(significand, unit);
    }
    // Subnormal: fewer significand bits, from the smallest unit up; rounding
    // up may reach the smallest normal value.
    return ValueOf(RoundShiftRight(value, Extended::kMinUnitExponent - exponent).bits, Extended::kMinUnitExponent);
}

// Whether a value × 2^exponent whose leading bits are `leading` rounds to a
// normal value as every value less than 512 units of its 128th leading bit
// above it does: the bits below the rounding bit stay clear of a carry into
// it, and the value is not a tie.
bool RoundsLikeValuesJustAbove(const LeadingBits& leading, int exponent)
{
    if (leading.dropped + 64 + exponent < Extended::kMinUnitExponent)
        return false;
    constexpr std::uint64_t halfBit = std::uint64_t{1} << 63;
    const std::uint64_t belowHalf = leading.bits.low & ~halfBit;
    const bool tie = (leading.bits.low & halfBit) != 0 && belowHalf == 0 && !leading.sticky;
    return belowHalf < halfBit - 512 && !tie;
}

// numerator / denominator × 2^binaryExponent, rounded to nearest, ties to even.
std::optional<Extended> RoundQuotient(BigUnsigned numerator, BigUnsigned denominator, int binaryExponent)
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
    int unit = std::max(top - 63, Extended::kMinUnitExponent);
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
    return ValueOf(significand, unit);
}

// significand × 10^exponent, where significand has `digitCount` digits.
std::optional<Extended> RoundScaled(const BigUnsigned& significand, std::int64_t digitCount,
                                       std::int64_t exponent)
{
    if (digitCount - 1 + exponent >= kMaxFiniteDigits)
        return std::nullopt;
    if (digitCount + exponent <= kZeroDecade)
        return Extended();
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

// The integer written by the first `count` significant digits, count <= 38.
Unsigned128 HeadOf(const SignificantDigits& digits, std::size_t count)
{
    std::uint64_t high = 0;
    digits.Visit(0, std::min<std::size_t>(count, 19), [&](std::uint32_t d) { high = high * 10 + d; });
    if (count <= 19)
        return {0, high};
    std::uint64_t low = 0;
    std::uint64_t scale = 1;
    digits.Visit(19, count, [&](std::uint32_t d) {
        low = low * 10 + d;
        scale *= 10;
    });
    Unsigned128 head = MultiplyWide(high, scale);
    head.low += low;
    head.high += head.low < low ? 1u : 0u;
    return head;
}

// N × 10^exponent as head × 10^exponent, where head is N or, beyond 38
// significant digits, the integer of its first 38 (`truncated`).
struct Head {
    Unsigned128 value;
    std::int64_t exponent = 0;
    bool truncated = false;
};

// Whether a value of `count` significant digits whose last one stands for
// 10^exponent lies where the bounds can decide: it may be neither zero nor
// an overflow at once, and N must be surely finite.
bool WithinBoundsRange(std::int64_t count, std::int64_t exponent)
{
    return count + exponent > kZeroDecade && count - 1 + exponent < kMaxFiniteDigits;
}

// The head of a number of at most 19 digits, read in one pass: N itself,
// trailing zeros included.
std::optional<Head> ShortHeadOf(const DecimalText& number)
{
    std::uint64_t n = 0;
    std::int64_t count = 0; // from the first non-zero digit on
    for (const std::string_view digits : {number.integerDigits, number.fractionDigits}) {
        for (const char c : digits) {
            n = n * 10 + static_cast<std::uint64_t>(c - '0');
            count += n != 0 ? 1 : 0;
        }
    }
    if (n != 0 && !WithinBoundsRange(count, number.exponent))
        return std::nullopt;
    return Head{{0, n}, number.exponent, false};
}

std::optional<Head> LongHeadOf(const DecimalText& number)
{
    const SignificantDigits digits(number);
    const std::int64_t count = digits.Count();
    if (count == 0)
        return Head{};
    // The value is N' × 10^exponent with N' the significant digits.
    const std::int64_t exponent = number.exponent + digits.TrailingZeros();
    const bool surelyFinite = count + digits.TrailingZeros() < kMaxFiniteDigits;
    if (!surelyFinite || !WithinBoundsRange(count, exponent))
        return std::nullopt;
    const std::int64_t kept = std::min(count, kHeadDigits);
    return Head{HeadOf(digits, static_cast<std::size_t>(kept)), exponent + count - kept, count > kept};
}

} // namespace

std::optional<Extended> DecimalToExtended(const DecimalText& number)
{
    if (const std::optional<Extended> value = DecimalToExtendedByBounds(number))
        return value;
    return DecimalToExtendedByDivision(number);
}

std::optional<Extended> DecimalToExtendedByBounds(const DecimalText& number)
{
    const std::optional<Head> head = number.integerDigits.size() + number.fractionDigits.size() <= kShortDigits
                                         ? ShortHeadOf(number)
                                         : LongHeadOf(number);
    if (!head)
        return std::nullopt;
    if (head->value.high == 0 && head->value.low == 0)
        return Extended();
    // Within the table: q > kZeroDecade - 38 and q < kMaxFiniteDigits.
    const std::optional<ScaledPowerOfTen> power = PowerOfTen(static_cast<int>(head->exponent));
    if (!power)
        return std::nullopt;
    const bool truncated = head->truncated;

    // With T × 2^e <= 10^q < (T + slack) × 2^e, the value lies between
    // head × T and (head + truncated) × (T + slack), both times 2^e (and is
    // head × T × 2^e when nothing is truncated and T is exact). Rounding is
    // monotonic, so when both bounds round to the same value, so does the
    // value between them.
    const Unsigned256 lower = MultiplyWide(head->value, power->significand);
    const LeadingBits lowerBits = Leading128(lower);
    const std::optional<Extended> low = RoundProduct(lower, lowerBits, power->exponent);
    if (!low)
        return std::nullopt;
    // The upper bound is above the lower by less than 256 units of the lower's
    // 128th leading bit: head × slack when nothing is truncated, where the
    // lower has at least bit_width(head) + 127 bits; T + (head + 1) × slack
    // below 2^130 otherwise, where head >= 10^37 > 2^122. Mostly that
    // settles it without computing the upper bound.
    if ((truncated || !power->exact) && !RoundsLikeValuesJustAbove(lowerBits, power->exponent)) {
        Unsigned128 headBound = head->value; // head + truncated, at most 10^38
        if (truncated && ++headBound.low == 0)
            ++headBound.high;
        Unsigned256 upper = MultiplyWide(headBound, power->significand);
        if (!power->exact)
            Add(upper, MultiplyWide(headBound, Unsigned128{0, kPowerOfTenSlack}));
        const std::optional<Extended> high = RoundProduct(upper, Leading128(upper), power->exponent);
        if (high != low)
            return std::nullopt;
    }
    return low;
}

std::optional<Extended> DecimalToExtendedByDivision(const DecimalText& number)
{
    const SignificantDigits digits(number);
    const std::int64_t digitCount = digits.Count();
    if (digitCount == 0)
        return Extended();
    if (digitCount > kMaxFiniteDigits)
        return std::nullopt;
    const std::int64_t trailingZeros = digits.TrailingZeros();

    BigUnsigned significand;
    std::uint32_t chunk = 0;
    std::uint32_t chunkScale = 1;
    digits.Visit(0, static_cast<std::size_t>(digitCount), [&](std::uint32_t d) {
        chunk = chunk * 10 + d;
        chunkScale *= 10;
        if (chunkScale == 1000000000u) {
            significand.MultiplyAdd(chunkScale, chunk);
            chunk = 0;
            chunkScale = 1;
        }
    });
    if (chunkScale != 1)
        significand.MultiplyAdd(chunkScale, chunk);

    // N = significand × 10^trailingZeros must itself be finite; when the
    // exponent is not negative the whole value is at least N and says it.
    const bool surelyFinite = digitCount + trailingZeros < kMaxFiniteDigits;
    if (number.exponent < 0 && !surelyFinite && !RoundScaled(significand, digitCount, trailingZeros))
        return std::nullopt;
    return RoundScaled(significand, digitCount, trailingZeros + number.exponent);
}

} // namespace dosivane::detail
