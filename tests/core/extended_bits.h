// Test helpers: an 80-bit value as text, to compare values bit for bit, and
// the values of the test tables written portably, the same on every processor
// whatever its own long double is.
#pragma once

#include <cstdint>
#include <string>

#include "core/extended.h"

namespace dosivane::test {

// The value in hexadecimal as "seee ssssssssssssssss": the sign and biased
// exponent, then the significand, so that values compare bit for bit (the
// sign of zero included) and read well in a failure message.
inline std::string Bits(Extended value)
{
    static constexpr char hex[] = "0123456789abcdef";
    const std::uint64_t signAndExponent = (value.Negative() ? 0x8000u : 0u) | value.BiasedExponent();
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4)
        text += hex[(signAndExponent >> shift) & 15];
    text += ' ';
    for (int shift = 60; shift >= 0; shift -= 4)
        text += hex[(value.Significand() >> shift) & 15];
    return text;
}

// A value as the x87 stores it: sign and biased exponent, then significand.
constexpr Extended X(std::uint16_t signAndExponent, std::uint64_t significand)
{
    return Extended::FromFields((signAndExponent & 0x8000u) != 0, signAndExponent & 0x7FFFu, significand);
}

// The ends of the finite 80-bit range.
inline constexpr Extended kLargestExtended = Extended::FromFields(false, 0x7FFE, ~std::uint64_t{0});
inline constexpr Extended kSmallestNormalExtended = Extended::FromFields(false, 1, std::uint64_t{1} << 63);
inline constexpr Extended kSmallestSubnormalExtended = Extended::FromFields(false, 0, 1);

// A value of a test table: a double stands for exactly that double
// (Extended::FromDouble), as the program stores its values; any other
// 80-bit value is written with X.
class TableValue {
public:
    TableValue(double value) : value_(Extended::FromDouble(value)) {}
    constexpr TableValue(Extended value) : value_(value) {}
    constexpr operator Extended() const { return value_; }

private:
    Extended value_;
};

} // namespace dosivane::test
