// The two paths of each conversion: the fast one, which bounds the value with
// a 128-bit power of ten, and the exact big-integer division it hands over
// to. The powers of ten are checked against exact arithmetic; the case
// tables hold the boundaries of the fast paths (the largest and smallest
// exponents they take, exact ties, the values where they must hand over)
// with the path each case takes and the result, which both paths must give.
#include "core/big_unsigned.h"
#include "core/decimal_digits.h"
#include "core/decimal_text.h"
#include "core/decimal_to_extended.h"
#include "core/powers_of_ten.h"
#include "extended_bits.h"

#include <cfloat>
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace dosivane::detail {
namespace {

using test::Bits;
using test::X;
using test::kLargestExtended;
using test::kSmallestNormalExtended;
using test::kSmallestSubnormalExtended;
using test::TableValue;

BigUnsigned BigOf(const Unsigned128& value, std::uint64_t addend)
{
    BigUnsigned big(value.high);
    big.ShiftLeft(32);
    big.MultiplyAdd(1, static_cast<std::uint32_t>(value.low >> 32));
    big.ShiftLeft(32);
    big.MultiplyAdd(1, static_cast<std::uint32_t>(value.low));
    big.MultiplyAdd(1, static_cast<std::uint32_t>(addend));
    return big;
}

BigUnsigned Shifted(BigUnsigned value, int bits)
{
    value.ShiftLeft(bits);
    return value;
}

// T × 2^e <= 10^q < (T + slack) × 2^e, or equal when exact, as integers:
// 10^q = 5^q × 2^q, or 2^q / 5^-q.
TEST(ConversionPaths, PowersOfTenBracketTheExactPowers)
{
    int failures = 0;
    const auto check = [&](int q, const BigUnsigned& powerOf5) {
        const std::optional<ScaledPowerOfTen> power = PowerOfTen(q);
        ASSERT_TRUE(power) << q;
        const BigUnsigned t = BigOf(power->significand, 0);
        const BigUnsigned tSlack = BigOf(power->significand, kPowerOfTenSlack);
        int low = 0;  // Compare(T × 2^e, 10^q)
        int high = 0; // Compare((T + slack) × 2^e, 10^q)
        if (q >= 0) {
            const int a = power->exponent - q;
            const BigUnsigned exact = a >= 0 ? powerOf5 : Shifted(powerOf5, -a);
            low = Compare(a >= 0 ? Shifted(t, a) : t, exact);
            high = Compare(a >= 0 ? Shifted(tSlack, a) : tSlack, exact);
        } else {
            const BigUnsigned exact = Shifted(BigUnsigned(1), q - power->exponent);
            BigUnsigned scaled = t;
            scaled.Multiply(powerOf5);
            BigUnsigned scaledSlack = tSlack;
            scaledSlack.Multiply(powerOf5);
            low = Compare(scaled, exact);
            high = Compare(scaledSlack, exact);
        }
        const bool normalised = (power->significand.high >> 63) != 0;
        const bool bracketed = power->exact ? low == 0 : low < 0 && high > 0;
        if ((!normalised || !bracketed) && ++failures <= 10)
            ADD_FAILURE() << "10^" << q << ": exact " << power->exact << ", T × 2^e vs 10^q " << low
                          << ", (T + slack) × 2^e vs 10^q " << high;
    };
    BigUnsigned powerOf5(1);
    for (int q = 0; q <= kMaxPowerOfTen; ++q, powerOf5.MultiplyAdd(5, 0))
        check(q, powerOf5);
    powerOf5 = BigUnsigned(5);
    for (int q = -1; q >= kMinPowerOfTen; --q, powerOf5.MultiplyAdd(5, 0))
        check(q, powerOf5);
    EXPECT_EQ(failures, 0);
    // Exact exactly where 5^q fits in 128 bits.
    EXPECT_TRUE(PowerOfTen(55)->exact);
    EXPECT_FALSE(PowerOfTen(56)->exact);
    EXPECT_FALSE(PowerOfTen(-1)->exact);
    EXPECT_FALSE(PowerOfTen(kMinPowerOfTen - 1));
    EXPECT_FALSE(PowerOfTen(kMaxPowerOfTen + 1));
}

enum class Path { Bounds, Division };

const char* NameOf(Path path)
{
    return path == Path::Bounds ? "bounds" : "division";
}

TEST(ConversionPaths, ReadingHandsOverExactlyWhereTheBoundsCannotDecide)
{
    struct Row {
        std::string text;
        Path path;
        std::optional<TableValue> value; // nullopt: beyond the largest finite value
    };
    const Extended one = Extended::FromDouble(1.0);
    // 1 + 2^-64, halfway between 1 and the next value up, in full.
    const std::string tieAboveOne = "1.0000000000000000000542101086242752217003726400434970855712890625";
    const Row rows[] = {
        // Typed texts: an inexact power of ten, far from any tie.
        {"12.34", Path::Bounds, X(0x4002, 0xC570A3D70A3D70A4)},
        {"0.001", Path::Bounds, X(0x3FF5, 0x83126E978D4FDF3B)},
        // Exact ties of 2^64 + 1 and 2^64 + 3 with an exact power: ties to
        // even, 2^64 and 2^64 + 4.
        {"18446744073709551617", Path::Bounds, 18446744073709551616.0},
        {"18446744073709551619", Path::Bounds, X(0x403F, 0x8000000000000002)},
        // A tie written with a fraction: the power is inexact, the bounds
        // straddle the tie, and so do they just above it (1 + 2^-63).
        {tieAboveOne, Path::Division, one},
        {tieAboveOne + "1", Path::Division, X(0x3FFF, 0x8000000000000001)},
        {"1.0000000000000000000542101086242752216", Path::Bounds, one},
        // The head: 38 digits are multiplied whole, more are cut.
        {"12345678901234567890123456789012345678", Path::Bounds, X(0x407A, 0x949B0F6F0023313C)},
        {"123456789012345678901234567890123456789", Path::Bounds, X(0x407D, 0xB9C1D34AC02BFD8B)},
        // The top of the range: the largest value, then overflow, which the
        // bounds leave to the division.
        {"1.18973149535723176502E4932", Path::Bounds, kLargestExtended},
        {"1.2E4932", Path::Division, std::nullopt},
        {"1E4933", Path::Division, std::nullopt},
        // The bottom: subnormals round on the bounds too, down to the last
        // decade the bounds take; below it the division returns zero at once.
        {"3.3621031431120935063E-4932", Path::Bounds, kSmallestNormalExtended},
        {"1.9E-4951", Path::Bounds, kSmallestSubnormalExtended},
        {"1.8E-4951", Path::Bounds, 0.0},
        {"1E-4951", Path::Bounds, 0.0},
        {"9E-4952", Path::Division, 0.0},
        // N itself must be finite: the bounds take it only where it surely is.
        {"1" + std::string(4931, '0') + "E-4931", Path::Bounds, one},
        {"1" + std::string(4932, '0') + "E-4932", Path::Division, one},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("text '" + row.text.substr(0, 60) + "'");
        const DecimalText number = *ReadDecimalText(row.text, '.');
        const std::optional<Extended> byBounds = DecimalToExtendedByBounds(number);
        const std::optional<Extended> byDivision = DecimalToExtendedByDivision(number);
        EXPECT_EQ(byBounds ? Path::Bounds : Path::Division, row.path) << NameOf(row.path);
        if (byBounds) {
            EXPECT_EQ(Bits(*byBounds), Bits(*row.value));
        }
        ASSERT_EQ(byDivision.has_value(), row.value.has_value());
        if (row.value) {
            EXPECT_EQ(Bits(*byDivision), Bits(*row.value));
        }
    }
}

TEST(ConversionPaths, DigitsHandOverExactlyWhereTheBoundsCannotDecide)
{
    struct Row {
        TableValue value;
        Path path;
        std::uint64_t digits;
        int exponent;
    };
    const Row rows[] = {
        {1.0, Path::Bounds, 100000000000000000u, 1},
        {0.1, Path::Bounds, 100000000000000006u, 0},
        // 2^-27 = 7.450580596923828125E-9: an exact tie of the 18 digits with
        // an exact power, to even.
        {0x1p-27, Path::Bounds, 745058059692382812u, -8},
        // Exact ties that need an inexact power (10^-1): handed over.
        {X(0x403A, 0xDE0B6B3A76400050), Path::Division, 100000000000000000u, 19}, // 10^18 + 5
        {X(0x403A, 0xDE0B6B3A764000F0), Path::Division, 100000000000000002u, 19}, // 10^18 + 15
        // A power of ten as a double: the lower bound falls just below
        // 10^17 × 10^5, the decade below is tried, and both bounds round up
        // to 10^18 there.
        {1E22, Path::Bounds, 100000000000000000u, 23},
        {DBL_MAX, Path::Bounds, 179769313486231571u, 309},
        {DBL_TRUE_MIN, Path::Bounds, 494065645841246544u, -323},
        // The ends of the 80-bit range.
        {kLargestExtended, Path::Bounds, 118973149535723177u, 4933},
        {kSmallestNormalExtended, Path::Bounds, 336210314311209351u, -4931},
        {kSmallestSubnormalExtended, Path::Bounds, 364519953188247460u, -4950},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("value " + Bits(row.value));
        const std::optional<DecimalDigits> byBounds = DecimalDigitsByBounds(row.value);
        const DecimalDigits byDivision = DecimalDigitsByDivision(row.value);
        EXPECT_EQ(byBounds ? Path::Bounds : Path::Division, row.path) << NameOf(row.path);
        if (byBounds) {
            EXPECT_EQ(byBounds->digits, row.digits);
            EXPECT_EQ(byBounds->exponent, row.exponent);
        }
        EXPECT_EQ(byDivision.digits, row.digits);
        EXPECT_EQ(byDivision.exponent, row.exponent);
    }
}

} // namespace
} // namespace dosivane::detail
