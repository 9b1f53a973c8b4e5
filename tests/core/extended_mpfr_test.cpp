// Extended against MPFR on every processor: at 64-bit precision, with the
// 80-bit exponent range and subnormals, MPFR is an exact model of the
// format's products, sums and quotients, and at 53 bits with the double range
// of the rounding to a double. A million random operand pairs per operation from
// extended_operands.h (fixed seed), every result compared bit for bit; a NaN
// must give a NaN, whose payload only the x87 itself can judge.
#include "core/extended.h"

#include "extended_bits.h"
#include "extended_operands.h"
#include "random_comparison.h"
#include "mpfr_extended.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace dosivane {
namespace {

using test::Bits;
using test::GetExtended;
using test::Mpfr;
using test::MpfrRange;
using test::SetMpfr;

// Whether the x87 reads the encoding as a number, an infinity or a NaN.
bool Supported(const Extended& value)
{
    const bool integerBit = (value.Significand() >> 63) != 0;
    return value.BiasedExponent() == 0 || integerBit;
}

enum class Operation { Product, Sum, Quotient };

// What MPFR says a × b, a + b or a ÷ b is, as an 80-bit value; for a NaN or
// an unsupported operand, the default NaN (and only NaN-ness is compared).
Extended ModelResult(const Extended& a, const Extended& b, Operation operation)
{
    if (!Supported(a) || !Supported(b) || a.IsNaN() || b.IsNaN())
        return Extended::FromFields(true, Extended::kMaxBiasedExponent, std::uint64_t{3} << 62);
    const MpfrRange range;
    Mpfr x(64);
    Mpfr y(64);
    Mpfr result(64);
    SetMpfr(x.value, a);
    SetMpfr(y.value, b);
    int ternary = 0;
    switch (operation) {
    case Operation::Product: ternary = mpfr_mul(result.value, x.value, y.value, MPFR_RNDN); break;
    case Operation::Sum: ternary = mpfr_add(result.value, x.value, y.value, MPFR_RNDN); break;
    case Operation::Quotient: ternary = mpfr_div(result.value, x.value, y.value, MPFR_RNDN); break;
    }
    ternary = mpfr_subnormalize(result.value, ternary, MPFR_RNDN);
    return GetExtended(result.value);
}

std::uint64_t BitsOfDouble(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The value rounded to a double by MPFR, for finite and infinite values.
double ModelDouble(const Extended& value)
{
    Mpfr x(64);
    Mpfr rounded(53);
    SetMpfr(x.value, value);
    int ternary = mpfr_set(rounded.value, x.value, MPFR_RNDN);
    const MpfrRange doubleRange(-1073, 1024); // 0.5 × 2^-1073 is the smallest subnormal double
    ternary = mpfr_check_range(rounded.value, ternary, MPFR_RNDN);
    mpfr_subnormalize(rounded.value, ternary, MPFR_RNDN);
    return mpfr_get_d(rounded.value, MPFR_RNDN);
}

TEST(ExtendedMpfrTest, RandomOperandsGiveMpfrsExactRounding)
{
    test::OperandSource source(20261216);
    const auto compare = [](const char* name, Operation operation, auto&& draw, auto&& apply) {
        test::CompareRandomDraws(name, [&] {
            const auto [a, b] = draw();
            const Extended expected = ModelResult(a, b, operation);
            const Extended got = apply(a, b);
            const bool same = expected.IsNaN() ? got.IsNaN() : expected == got;
            return same ? std::string()
                        : Bits(a) + " and " + Bits(b) + ": MPFR " + Bits(expected) + ", Extended " + Bits(got);
        });
    };
    compare("product", Operation::Product, [&] { return source.ProductOperands(); },
            [](const Extended& a, const Extended& b) { return a * b; });
    compare("sum", Operation::Sum, [&] { return source.SumOperands(); },
            [](const Extended& a, const Extended& b) { return a + b; });
    test::CompareRandomDraws("rounding to a double", [&] {
        const Extended value = source.DoubleBoundaryValue();
        const double got = ToDouble(value);
        if (!Supported(value) || value.IsNaN())
            return got != got ? std::string() : Bits(value) + ": not a NaN";
        const std::uint64_t expected = BitsOfDouble(ModelDouble(value));
        return BitsOfDouble(got) == expected
                   ? std::string()
                   : Bits(value) + ": MPFR " + std::to_string(expected) + ", Extended " + std::to_string(BitsOfDouble(got));
    });
    test::CompareRandomDraws("conversion from a double", [&] {
        const double value = source.AnyDouble();
        const Extended got = Extended::FromDouble(value);
        if (value != value)
            return got.IsNaN() ? std::string() : "a NaN double gave " + Bits(got);
        // Exact both ways: the double comes back unchanged.
        return BitsOfDouble(ModelDouble(got)) == BitsOfDouble(value) ? std::string()
                                                                     : std::to_string(BitsOfDouble(value)) + " gave " + Bits(got);
    });
    compare("quotient", Operation::Quotient, [&] { return source.QuotientOperands(); },
            [](const Extended& a, const Extended& b) { return a / b; });
}

} // namespace
} // namespace dosivane
