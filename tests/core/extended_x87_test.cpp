// Extended against the x87 itself, where the processor has it: the boundary
// cases, then a million random operand pairs per operation from
// extended_operands.h (fixed seed), every result compared bit for bit.
#include "core/extended.h"

#include "extended_bits.h"
#include "extended_cases.h"
#include "extended_operands.h"
#include "random_comparison.h"
#include "x87_long_double.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace dosivane {
namespace {

using test::Bits;
using test::FromLongDouble;
using test::ToLongDouble;

// Results are compared through these bits, since == on doubles would take -0 for +0 and fail any
// two NaNs, even with equal payloads.
std::uint64_t BitsOfDouble(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The hardware's results. The operands pass through volatile variables so
// that the compiler leaves every operation to the x87 at run time.
Extended X87Product(const Extended& a, const Extended& b)
{
    volatile long double x = ToLongDouble(a);
    volatile long double y = ToLongDouble(b);
    // The product stays a long double until it is converted, so it is rounded once, at the
    // precision in force, and not a second time to a double.
    return FromLongDouble(x * y);
}

Extended X87Sum(const Extended& a, const Extended& b)
{
    volatile long double x = ToLongDouble(a);
    volatile long double y = ToLongDouble(b);
    return FromLongDouble(x + y);
}

Extended X87Quotient(const Extended& a, const Extended& b)
{
    volatile long double x = ToLongDouble(a);
    volatile long double y = ToLongDouble(b);
    return FromLongDouble(x / y);
}

// An operation without a branch of its own would end up divided, so a new one needs a case here.
Extended X87Result(test::Operation operation, const Extended& a, const Extended& b)
{
    switch (operation) {
    case test::Operation::Product:
        return X87Product(a, b);
    case test::Operation::Sum:
        return X87Sum(a, b);
    case test::Operation::Quotient:
        break;
    }
    return X87Quotient(a, b);
}

double X87ToDouble(const Extended& a)
{
    volatile long double x = ToLongDouble(a);
    // The cast is the operation under test: it rounds the 64-bit significand to the 53 bits of a
    // double, or to fewer for a subnormal one, in a single step.
    return static_cast<double>(x);
}

Extended X87FromDouble(double value)
{
    volatile double x = value;
    // Widening is exact for numbers, but the x87 turns a signalling NaN into a quiet one as it
    // loads it, and that change belongs to the reference result.
    return FromLongDouble(x);
}

Extended X87FromInteger(std::int64_t value)
{
    volatile std::int64_t x = value;
    // A 64-bit significand holds the magnitude of every std::int64_t, up to 2^63 for the lowest
    // one, so this conversion never rounds.
    return FromLongDouble(static_cast<long double>(x));
}

// The x87's control word has a precision field that can shorten the significand of results. Were
// it set to 53 bits, products, sums and quotients would be rounded too early to serve as a
// reference for 64 bits, so it is set before each test.
class ExtendedX87Test : public testing::Test {
protected:
    void SetUp() override { test::SetX87ToExtendedPrecision(); }
};

// Checks the tables rather than Extended's arithmetic, which is not called here: a failure means
// that an expected value disagrees with the processor.
TEST_F(ExtendedX87Test, TheBoundaryCasesAreWhatTheX87Gives)
{
    for (const test::ArithmeticCase& row : test::kArithmeticCases) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(Bits(X87Result(row.operation, row.a, row.b)), Bits(row.result));
    }
    for (const test::ToDoubleCase& row : test::kToDoubleCases) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(BitsOfDouble(X87ToDouble(row.value)), row.result);
    }
    for (const test::FromDoubleCase& row : test::kFromDoubleCases) {
        double value = 0;
        // The row holds the double as a bit pattern; copying it keeps the NaN payload and the sign
        // of a zero.
        std::memcpy(&value, &row.value, sizeof value);
        EXPECT_EQ(Bits(X87FromDouble(value)), Bits(row.result)) << row.value;
    }
    for (const test::FromIntegerCase& row : test::kFromIntegerCases)
        EXPECT_EQ(Bits(X87FromInteger(row.value)), Bits(row.result)) << row.value;
}

TEST_F(ExtendedX87Test, RandomOperandsGiveTheX87sBits)
{
    // One generator feeds all the comparisons in turn, so their order is part of the fixed
    // sequence: adding or moving one changes the operands drawn by those after it.
    test::OperandSource source(20261216);
    const auto describe = [](const Extended& a, const Extended& b, const Extended& expected, const Extended& got) {
        return Bits(a) + " and " + Bits(b) + ": x87 " + Bits(expected) + ", Extended " + Bits(got);
    };
    // A draw returns an empty string when both results agree, otherwise the text that describes
    // the mismatch.
    test::CompareRandomDraws("product", [&] {
        const auto [a, b] = source.ProductOperands();
        const Extended expected = X87Product(a, b);
        const Extended got = a * b;
        return expected == got ? std::string() : describe(a, b, expected, got);
    });
    test::CompareRandomDraws("sum", [&] {
        const auto [a, b] = source.SumOperands();
        const Extended expected = X87Sum(a, b);
        const Extended got = a + b;
        return expected == got ? std::string() : describe(a, b, expected, got);
    });
    test::CompareRandomDraws("rounding to a double", [&] {
        // The value may also be a NaN or an encoding the x87 does not support; the hardware's
        // answer is the reference for those too.
        const Extended a = source.DoubleBoundaryValue();
        const std::uint64_t expected = BitsOfDouble(X87ToDouble(a));
        const std::uint64_t got = BitsOfDouble(ToDouble(a));
        return expected == got ? std::string()
                               : Bits(a) + ": x87 " + std::to_string(expected) + ", Extended " + std::to_string(got);
    });
    test::CompareRandomDraws("conversion from a double", [&] {
        const double value = source.AnyDouble();
        const Extended expected = X87FromDouble(value);
        const Extended got = Extended::FromDouble(value);
        return expected == got ? std::string()
                               : std::to_string(BitsOfDouble(value)) + ": x87 " + Bits(expected) + ", Extended " + Bits(got);
    });
    test::CompareRandomDraws("conversion from an integer", [&] {
        // The source shifts 64 random bits right by 0 to 63 places, so short integers come up as
        // often as long ones.
        const std::int64_t value = source.AnyInteger();
        const Extended expected = X87FromInteger(value);
        const Extended got = Extended::FromInteger(value);
        return expected == got ? std::string()
                               : std::to_string(value) + ": x87 " + Bits(expected) + ", Extended " + Bits(got);
    });
    test::CompareRandomDraws("quotient", [&] {
        const auto [a, b] = source.QuotientOperands();
        const Extended expected = X87Quotient(a, b);
        const Extended got = a / b;
        return expected == got ? std::string() : describe(a, b, expected, got);
    });
}

} // namespace
} // namespace dosivane
