/*
 * Checks the arithmetic and conversions of Extended on tables of fixed cases, so it needs no x87
 * to run. Each table test computes a row's result and compares it as bits, with a trace that
 * identifies the row and lets the remaining rows run after a failure. The expected values are
 * vouched for by extended_x87_test.cpp, which puts the same tables to the hardware. The last test
 * pins the ten-byte layout in both directions.
 */
#include "core/extended.h"

#include "extended_bits.h"
#include "extended_cases.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace dosivane {
namespace {

using test::Bits;

// Comparing bits tells -0 from +0 and lets equal NaNs match, neither of which == on doubles would
// do.
std::uint64_t BitsOfDouble(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleFromBits(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The quotient is returned after the switch, so every path returns a value.
Extended Apply(test::Operation operation, const Extended& a, const Extended& b)
{
    switch (operation) {
    case test::Operation::Product:
        return a * b;
    case test::Operation::Sum:
        return a + b;
    case test::Operation::Quotient:
        break;
    }
    return a / b;
}

TEST(ExtendedTest, ProductsSumsAndQuotientsRoundAsTheX87Does)
{
    for (const test::ArithmeticCase& row : test::kArithmeticCases) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(Bits(Apply(row.operation, row.a, row.b)), Bits(row.result));
        // The product and the sum are commutative, NaN payloads included.
        if (row.operation != test::Operation::Quotient) {
            EXPECT_EQ(Bits(Apply(row.operation, row.b, row.a)), Bits(row.result));
        }
    }
}

TEST(ExtendedTest, RoundsToTheNearestDoubleAndOverflowsOnlyBeyondItsRange)
{
    for (const test::ToDoubleCase& row : test::kToDoubleCases) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(BitsOfDouble(ToDouble(row.value)), row.result);
    }
}

TEST(ExtendedTest, HoldsEveryDoubleAndEveryIntegerExactly)
{
    for (const test::FromDoubleCase& row : test::kFromDoubleCases) {
        SCOPED_TRACE(row.value);
        const Extended value = Extended::FromDouble(DoubleFromBits(row.value));
        EXPECT_EQ(Bits(value), Bits(row.result));
        if (!value.IsNaN()) { // and back again, unchanged
            EXPECT_EQ(BitsOfDouble(ToDouble(value)), row.value);
        }
    }
    for (const test::FromIntegerCase& row : test::kFromIntegerCases) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(Bits(Extended::FromInteger(row.value)), Bits(row.result));
    }
}

TEST(ExtendedTest, TenBytesInTheX87Layout)
{
    const Extended value = test::X(0xC00A, 0x8123456789ABCDEF);
    // Lowest byte first: the significand fills the first eight bytes, then comes the word of sign
    // and exponent. 0xC00A is thus stored as 0A C0, and splits into a set sign bit and the
    // exponent 0x400A.
    const Extended::Bytes bytes{0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x81, 0x0A, 0xC0};
    EXPECT_EQ(value.ToBytes(), bytes);
    EXPECT_EQ(Bits(Extended::FromBytes(bytes)), Bits(value));
    EXPECT_TRUE(value.Negative());
    EXPECT_EQ(value.BiasedExponent(), 0x400A);
    EXPECT_EQ(value.Significand(), 0x8123456789ABCDEFu);
}

} // namespace
} // namespace dosivane
