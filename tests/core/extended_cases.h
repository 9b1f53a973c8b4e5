// Boundary cases of the arithmetic of Extended with the results an x87 gives
// (64-bit significand, rounding to nearest, exceptions masked): ties and
// near-ties, results below the normal range, the largest and smallest
// exponents, overflow, signed zeros, division by zero, NaNs and the encodings
// the x87 does not support. The unit tests check Extended against this table
// on every processor; on x86 the hardware test checks the x87 against it too.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/extended.h"
#include "extended_bits.h"

namespace dosivane::test {

// There is no separate difference: a subtraction is a Sum whose second operand has its sign bit
// set. The row for 1 - (1 - 2^-64), for example, adds X(0xBFFE, 0xFFFFFFFFFFFFFFFF) to kOne.
enum class Operation { Product, Sum, Quotient };

// One operation on two operands and the exact encoding it must give. Compare results by their
// bits, for instance with Bits: a numeric comparison takes -0 and +0 as equal and a NaN as unequal
// even to itself, so it could not check the rows on signed zeros and on NaN payloads.
struct ArithmeticCase {
    // Meant for messages, not as a key: some names, such as "1.5 smallest subnormals round to
    // even, 2", occur both among the products and among the quotients, so a message needs the
    // operation as well to point to one row.
    std::string_view name;
    Operation operation;
    // The dividend of a Quotient, with b as the divisor, so the two may not be swapped there: -6 /
    // 3 has a = X(0xC001, 0xC000000000000000), which is -1.5 × 2^2, and b = X(0x4000,
    // 0xC000000000000000), which is 1.5 × 2^1.
    Extended a;
    Extended b;
    // For a NaN operand this is that NaN with bit 62, the quiet bit, set and the sign and the rest
    // of the payload kept: 0x8000000000000123 becomes 0xC000000000000123. An operation that is
    // invalid without any NaN operand gives kDefaultNaN instead.
    Extended result;
};

// The leading 1 is stored in bit 63, not implied as in a double, and the exponent bias is 0x3FFF.
// A normal value is therefore significand × 2^(biased exponent - 0x3FFF - 63): here 2^63 × 2^-63 =
// 1, while X(0x4001, 0xA000000000000000) is 1.25 × 2^2 = 5.
inline constexpr Extended kOne = X(0x3FFF, 0x8000000000000000);
// The sign bit is part of this value and does not depend on the operands: infinity / -infinity and
// -0 + +0's invalid counterparts, such as 0 times -infinity, all expect this same negative quiet
// NaN with an empty payload.
inline constexpr Extended kDefaultNaN = X(0xFFFF, 0xC000000000000000);
// Bit 63 must be set here too. With a significand of 0 the same exponent is a pseudo-infinity,
// which the table expects to be invalid. Negative infinity has no constant and is written
// X(0xFFFF, 0x8000000000000000).
inline constexpr Extended kInfinity = X(0x7FFF, 0x8000000000000000);

// Several rows fail if an implementation drops low bits or rounds twice. In 1 - 2^-65 × (1 +
// 2^-63), values just below 1 are 2^-64 apart, so 2^-65 alone would be a tie going to 1; the tiny
// rest pushes the result down to 0xFFFFFFFFFFFFFFFF with exponent 0x3FFE. Overflow is decided
// after rounding: the last unit of the largest value is 2^16320, so adding 2^16319 is a tie whose
// even side is 2^16384, hence infinity, while any smaller addend leaves the value unchanged.
inline constexpr ArithmeticCase kArithmeticCases[] = {
    // Products: (1 + 2^-32)^2 = 1 + 2^-31 + 2^-64 lies halfway, the even neighbour wins.
    {"tie of a product, rounded to even below", Operation::Product,
     X(0x3FFF, 0x8000000080000000), X(0x3FFF, 0x8000000080000000), X(0x3FFF, 0x8000000100000000)},
    {"tie of a product, rounded to even above", Operation::Product,
     X(0x3FFF, 0x8000000000000001), X(0x3FFF, 0xC000000000000000), X(0x3FFF, 0xC000000000000002)},
    {"just above the tie of a product", Operation::Product,
     X(0x3FFF, 0x8000000080000001), X(0x3FFF, 0x8000000080000000), X(0x3FFF, 0x8000000100000002)},
    {"smallest normal times 1/2 is an exact subnormal", Operation::Product,
     X(0x0001, 0x8000000000000000), X(0x3FFE, 0x8000000000000000), X(0x0000, 0x4000000000000000)},
    {"half the smallest subnormal is a tie that rounds to +0", Operation::Product,
     X(0x0000, 0x0000000000000001), X(0x3FFE, 0x8000000000000000), X(0x0000, 0x0000000000000000)},
    {"1.5 smallest subnormals round to even, 2", Operation::Product,
     X(0x0000, 0x0000000000000001), X(0x3FFF, 0xC000000000000000), X(0x0000, 0x0000000000000002)},
    {"-0.75 smallest subnormals round to -1", Operation::Product,
     X(0x8000, 0x0000000000000001), X(0x3FFE, 0xC000000000000000), X(0x8000, 0x0000000000000001)},
    {"largest subnormal rounds up to the smallest normal", Operation::Product,
     X(0x0000, 0x7FFFFFFFFFFFFFFF), X(0x3FFF, 0x8000000000000001), X(0x0001, 0x8000000000000000)},
    {"far below the subnormals the product is a signed zero", Operation::Product,
     X(0x0001, 0x8000000000000000), X(0x8001, 0x8000000000000000), X(0x8000, 0x0000000000000000)},
    {"largest value times 1", Operation::Product, kLargestExtended, kOne, kLargestExtended},
    {"largest value times 2 overflows", Operation::Product, kLargestExtended, X(0x4000, 0x8000000000000000), kInfinity},
    {"largest value times -(1 + 2^-63) overflows", Operation::Product,
     kLargestExtended, X(0xBFFF, 0x8000000000000001), X(0xFFFF, 0x8000000000000000)},
    {"-0 times 5 is -0", Operation::Product, X(0x8000, 0), X(0x4001, 0xA000000000000000), X(0x8000, 0)},
    {"-2 times -3 is 6", Operation::Product,
     X(0xC000, 0x8000000000000000), X(0xC000, 0xC000000000000000), X(0x4001, 0xC000000000000000)},
    {"0 times -infinity is invalid", Operation::Product, X(0x0000, 0), X(0xFFFF, 0x8000000000000000), kDefaultNaN},
    {"infinity times -2", Operation::Product,
     kInfinity, X(0xC000, 0x8000000000000000), X(0xFFFF, 0x8000000000000000)},
    {"a quiet NaN passes through", Operation::Product,
     X(0x7FFF, 0xC000000000000123), kOne, X(0x7FFF, 0xC000000000000123)},
    {"a signalling NaN becomes quiet", Operation::Product,
     kOne, X(0xFFFF, 0x8000000000000123), X(0xFFFF, 0xC000000000000123)},
    {"a quiet NaN wins over a signalling one", Operation::Product,
     X(0x7FFF, 0x8000000000000999), X(0xFFFF, 0xC000000000000001), X(0xFFFF, 0xC000000000000001)},
    {"of two quiet NaNs the larger significand wins", Operation::Product,
     X(0x7FFF, 0xC000000000000001), X(0xFFFF, 0xC000000000000002), X(0xFFFF, 0xC000000000000002)},
    {"of two equal NaNs the positive one wins", Operation::Product,
     X(0xFFFF, 0xC000000000000005), X(0x7FFF, 0xC000000000000005), X(0x7FFF, 0xC000000000000005)},
    {"an unnormal is invalid", Operation::Product, X(0x3FFF, 0x4000000000000000), kOne, kDefaultNaN},
    {"a pseudo-denormal reads as its value", Operation::Product,
     X(0x0000, 0x8000000000000001), kOne, X(0x0001, 0x8000000000000001)},

    // Sums: 1 + 2^-64 lies halfway between 1 and its successor.
    {"tie of a sum, rounded to even below", Operation::Sum, kOne, X(0x3FBF, 0x8000000000000000), kOne},
    {"tie of a sum, rounded to even above", Operation::Sum,
     X(0x3FFF, 0x8000000000000001), X(0x3FBF, 0x8000000000000000), X(0x3FFF, 0x8000000000000002)},
    {"an addend far below the last bit leaves 1", Operation::Sum, kOne, X(0x3C17, 0x8000000000000000), kOne},
    {"just below the tie of a difference, from bits far below it", Operation::Sum,
     kOne, X(0xBFBE, 0x8000000000000001), X(0x3FFE, 0xFFFFFFFFFFFFFFFF)},
    {"1 - (1 - 2^-64) cancels exactly", Operation::Sum,
     kOne, X(0xBFFE, 0xFFFFFFFFFFFFFFFF), X(0x3FBF, 0x8000000000000000)},
    {"a subtrahend far below the last bit leaves 1", Operation::Sum, kOne, X(0xBC17, 0x8000000000000000), kOne},
    {"1 + (-1) is +0", Operation::Sum, kOne, X(0xBFFF, 0x8000000000000000), X(0x0000, 0)},
    {"-0 + -0 is -0", Operation::Sum, X(0x8000, 0), X(0x8000, 0), X(0x8000, 0)},
    {"-0 + +0 is +0", Operation::Sum, X(0x8000, 0), X(0x0000, 0), X(0x0000, 0)},
    {"-0 + -3 is -3", Operation::Sum, X(0x8000, 0), X(0xC000, 0xC000000000000000), X(0xC000, 0xC000000000000000)},
    {"two subnormals carry into the smallest normal", Operation::Sum,
     X(0x0000, 0x7FFFFFFFFFFFFFFF), X(0x0000, 0x0000000000000001), X(0x0001, 0x8000000000000000)},
    {"a difference of subnormals", Operation::Sum,
     X(0x0000, 0x0000000000000003), X(0x8000, 0x0000000000000001), X(0x0000, 0x0000000000000002)},
    {"largest value twice overflows", Operation::Sum, kLargestExtended, kLargestExtended, kInfinity},
    {"largest value plus half its last unit overflows", Operation::Sum,
     kLargestExtended, X(0x7FBE, 0x8000000000000000), kInfinity},
    {"largest value plus less than half its last unit", Operation::Sum,
     kLargestExtended, X(0x7FBD, 0xFFFFFFFFFFFFFFFF), kLargestExtended},
    {"infinities of opposite signs are invalid", Operation::Sum, kInfinity, X(0xFFFF, 0x8000000000000000), kDefaultNaN},
    {"-infinity + 1", Operation::Sum, X(0xFFFF, 0x8000000000000000), kOne, X(0xFFFF, 0x8000000000000000)},
    {"a signalling NaN plus 1", Operation::Sum, X(0x7FFF, 0xA000000000000000), kOne, X(0x7FFF, 0xE000000000000000)},
    {"a pseudo-infinity is invalid", Operation::Sum, X(0x7FFF, 0), kOne, kDefaultNaN},

    // Quotients: a quotient of normal values is never a tie at 64 bits, but
    // it can lie a hair from one; below the normal range ties do happen.
    {"1 / 3 rounds up", Operation::Quotient, kOne, X(0x4000, 0xC000000000000000), X(0x3FFD, 0xAAAAAAAAAAAAAAAB)},
    {"-6 / 3 is exact", Operation::Quotient,
     X(0xC001, 0xC000000000000000), X(0x4000, 0xC000000000000000), X(0xC000, 0x8000000000000000)},
    {"just below a halfway quotient rounds down to odd", Operation::Quotient,
     X(0x3FFF, 0xDEA639518B4A7E6C), X(0x3FFF, 0xB158D0048A79AF23), X(0x3FFF, 0xA0B26C1C9F767C45)},
    {"just above a halfway quotient rounds up to odd", Operation::Quotient,
     X(0x3FFF, 0xF5267D1BF0B4D43A), X(0x3FFF, 0xB473B14378A2B11A), X(0x3FFF, 0xADE47DDEBDE5C099)},
    {"half the smallest subnormal is a tie that rounds to +0", Operation::Quotient,
     kSmallestSubnormalExtended, X(0x4000, 0x8000000000000000), X(0x0000, 0)},
    {"a hair above half the smallest subnormal rounds up to it", Operation::Quotient,
     kSmallestSubnormalExtended, X(0x3FFF, 0xFFFFFFFFFFFFFFFF), kSmallestSubnormalExtended},
    {"1.5 smallest subnormals round to even, 2", Operation::Quotient,
     X(0x0000, 0x0000000000000003), X(0x4000, 0x8000000000000000), X(0x0000, 0x0000000000000002)},
    {"just below the smallest normal rounds to the largest subnormal", Operation::Quotient,
     kSmallestNormalExtended, X(0x3FFF, 0x8000000000000001), X(0x0000, 0x7FFFFFFFFFFFFFFF)},
    {"1 / the largest value is subnormal", Operation::Quotient, kOne, kLargestExtended, X(0x0000, 0x2000000000000000)},
    {"largest value / 1/2 overflows", Operation::Quotient, kLargestExtended, X(0x3FFE, 0x8000000000000000), kInfinity},
    {"largest value / (1 - 2^-64) overflows", Operation::Quotient,
     kLargestExtended, X(0x3FFE, 0xFFFFFFFFFFFFFFFF), kInfinity},
    {"1 / 0 is infinity", Operation::Quotient, kOne, X(0x0000, 0), kInfinity},
    {"1 / -0 is -infinity", Operation::Quotient, kOne, X(0x8000, 0), X(0xFFFF, 0x8000000000000000)},
    {"infinity / -0 is -infinity", Operation::Quotient, kInfinity, X(0x8000, 0), X(0xFFFF, 0x8000000000000000)},
    {"-0 / 5 is -0", Operation::Quotient, X(0x8000, 0), X(0x4001, 0xA000000000000000), X(0x8000, 0)},
    {"5 / -infinity is -0", Operation::Quotient,
     X(0x4001, 0xA000000000000000), X(0xFFFF, 0x8000000000000000), X(0x8000, 0)},
    {"0 / 0 is invalid", Operation::Quotient, X(0x0000, 0), X(0x8000, 0), kDefaultNaN},
    {"infinity / infinity is invalid", Operation::Quotient, kInfinity, X(0xFFFF, 0x8000000000000000), kDefaultNaN},
    {"0 / a NaN is the NaN", Operation::Quotient,
     X(0x0000, 0), X(0x7FFF, 0xC000000000000001), X(0x7FFF, 0xC000000000000001)},
    {"a signalling NaN / 0 becomes quiet", Operation::Quotient,
     X(0xFFFF, 0x8000000000000123), X(0x0000, 0), X(0xFFFF, 0xC000000000000123)},
    {"an unnormal divisor is invalid", Operation::Quotient, kOne, X(0x3FFF, 0x4000000000000000), kDefaultNaN},
    {"a pseudo-denormal dividend reads as its value", Operation::Quotient,
     X(0x0000, 0x8000000000000001), kOne, X(0x0001, 0x8000000000000001)},
};

// A narrowing to double. The result can differ from the value by rounding, overflow to infinity or
// underflow to a signed zero, unlike in the two conversions to Extended below, which are exact for
// finite input.
struct ToDoubleCase {
    std::string_view name;
    Extended value;
    // Kept as an integer so that a NaN's payload and the sign of zero can be compared exactly.
    std::uint64_t result; // the bits of the double
};

// A double keeps 53 of the 64 significand bits, so in its normal range the low 11 bits are rounded
// away and 0x400 is exactly half a unit. That is why 0x...FBFF still gives the largest double
// while 0x...FC00, a tie whose even side is 2^1024, gives infinity. Below 2^-1022 more bits go, as
// the unit stays at 2^-1074. A NaN payload is cut, not rounded: the low 11 bits of
// 0xC123456789ABCDEF are 0x5EF, more than half, yet the result ends in 579 and not 57A.
inline constexpr ToDoubleCase kToDoubleCases[] = {
    {"1 + 2^-53 is a tie, rounded to even below", X(0x3FFF, 0x8000000000000400), 0x3FF0000000000000},
    {"1 + 2^-52 + 2^-53 is a tie, rounded to even above", X(0x3FFF, 0x8000000000000C00), 0x3FF0000000000002},
    {"the largest double", X(0x43FE, 0xFFFFFFFFFFFFF800), 0x7FEFFFFFFFFFFFFF},
    {"just below the largest double's rounding boundary", X(0x43FE, 0xFFFFFFFFFFFFFBFF), 0x7FEFFFFFFFFFFFFF},
    {"the largest double's rounding boundary overflows", X(0x43FE, 0xFFFFFFFFFFFFFC00), 0x7FF0000000000000},
    {"-2^1024 overflows", X(0xC3FF, 0x8000000000000000), 0xFFF0000000000000},
    {"the smallest subnormal double", X(0x3BCD, 0x8000000000000000), 0x0000000000000001},
    {"half the smallest subnormal double is a tie, +0", X(0x3BCC, 0x8000000000000000), 0x0000000000000000},
    {"-0.75 smallest subnormal doubles round to -1", X(0xBBCC, 0xC000000000000000), 0x8000000000000001},
    {"just below the smallest normal double rounds up to it", X(0x3C00, 0xFFFFFFFFFFFFFFFF), 0x0010000000000000},
    {"10^-400 is +0", X(0x2CA7, 0x8000000000000000), 0x0000000000000000},
    {"an 80-bit subnormal is +0", X(0x0000, 0x0000000000000001), 0x0000000000000000},
    {"-0", X(0x8000, 0), 0x8000000000000000},
    {"a quiet NaN keeps the leading bits of its payload", X(0x7FFF, 0xC123456789ABCDEF), 0x7FF82468ACF13579},
    {"a signalling NaN becomes quiet", X(0xFFFF, 0x8000000000000801), 0xFFF8000000000001},
    {"an unnormal is invalid", X(0x3FFF, 0x0000000000000001), 0xFFF8000000000000},
};

// A widening from double, where each finite value has an exact 80-bit encoding, so no row involves
// rounding.
struct FromDoubleCase {
    // Given as bits because loading a signalling NaN as a double can already make it quiet on the
    // x87, before the conversion under test sees it.
    std::uint64_t value; // the bits of the double
    Extended result;
};

// For a normal double the fraction moves up 11 bits, bit 63 is set and the exponent grows by
// 0x3FFF - 0x3FF = 0x3C00: 0x7FE becomes 0x43FE. A subnormal double has no leading 1 of its own
// and must be normalised: 0x800FFFFFFFFFFFFF has its top bit at 51, so it moves up 12 bits to
// 0xFFFFFFFFFFFFF000, and the exponent 51 - 1074 = -1023 is stored as 0x3C00, or 0xBC00 with the
// sign.
inline constexpr FromDoubleCase kFromDoubleCases[] = {
    {0x3FF0000000000001, X(0x3FFF, 0x8000000000000800)},
    {0x7FEFFFFFFFFFFFFF, X(0x43FE, 0xFFFFFFFFFFFFF800)},
    {0x0000000000000001, X(0x3BCD, 0x8000000000000000)}, // a subnormal double is a normal 80-bit value
    {0x800FFFFFFFFFFFFF, X(0xBC00, 0xFFFFFFFFFFFFF000)},
    {0x8000000000000000, X(0x8000, 0)},
    {0x7FF0000000000000, kInfinity},
    {0x7FF0000000000001, X(0x7FFF, 0xC000000000000800)}, // a signalling NaN becomes quiet
    {0xFFF8000000000000, kDefaultNaN},
};

// Every 64-bit integer has a magnitude of at most 2^63, which fits the 64-bit significand, so
// these results are exact as well.
struct FromIntegerCase {
    std::int64_t value;
    Extended result;
};

// The magnitude is shifted up until its top bit reaches bit 63, and the exponent is that bit's
// original position: 1000 = 0x3E8 has its top bit at 9, giving 0x3FFF + 9 = 0x4008 and
// 0xFA00000000000000. Zero has no top bit to find and must come out as +0. INT64_MIN has magnitude
// 2^63, which std::int64_t cannot hold, so negating it as a signed value would overflow; INT64_MAX
// needs a shift of just one, which leaves the final E.
inline constexpr FromIntegerCase kFromIntegerCases[] = {
    {0, X(0x0000, 0)},
    {-1, X(0xBFFF, 0x8000000000000000)},
    {1000, X(0x4008, 0xFA00000000000000)},
    {INT64_MAX, X(0x403D, 0xFFFFFFFFFFFFFFFE)},
    {INT64_MIN, X(0xC03E, 0x8000000000000000)},
};

} // namespace dosivane::test
