// The 80-bit extended format of the x87 (sign, 15-bit exponent, 64-bit
// significand with an explicit integer bit) as a value type of the core's
// own, with the arithmetic the calculations use.
//
// Every operation is plain integer code: no floating-point unit, environment
// or mode is involved, so the results are the same bits on every processor,
// with every compiler and flag. They are those of an x87 set to a 64-bit
// significand and rounding to nearest, with every exception masked:
// - results are rounded once, to nearest with ties to even; a result below
//   the normal range is rounded once, at the unit of the smallest subnormal;
//   a result beyond the largest finite value becomes an infinity;
// - x + (-x) is +0; the sign of a product or a quotient is the exclusive or
//   of the signs; a finite non-zero value divided by zero is an infinity;
// - a NaN operand gives a NaN (the x87's choice of payload); an invalid
//   operation (infinity times zero, infinities of opposite signs added, zero
//   divided by zero, infinity divided by infinity) and an encoding the x87
//   does not support (an integer bit that contradicts the exponent:
//   unnormals, pseudo-NaNs, pseudo-infinities) give the default NaN; an
//   exponent of 0 with the integer bit set reads as its value.
#pragma once

#include <array>
#include <cstdint>

namespace dosivane {

class Extended {
public:
    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;
    // The binary exponent of the last significand bit of zeros and subnormals.
    static constexpr int kMinUnitExponent = 1 - kBias - 63;

    // +0.
    constexpr Extended() = default;

    // The value of these fields: magnitude = significand × 2^(e - 16383 - 63)
    // with e the biased exponent, or 1 for a biased exponent of 0 (zeros and
    // subnormals); a biased exponent of 0x7FFF holds infinities and NaNs.
    static constexpr Extended FromFields(bool negative, std::uint16_t biasedExponent, std::uint64_t significand)
    {
        Extended value;
        value.significand_ = significand;
        value.signAndExponent_ =
            static_cast<std::uint16_t>((biasedExponent & kMaxBiasedExponent) | (negative ? 0x8000u : 0u));
        return value;
    }

    // Exactly the double's value; a NaN keeps its sign and payload and
    // becomes quiet.
    static Extended FromDouble(double value);
    // Exactly the integer's value; 0 gives +0.
    static Extended FromInteger(std::int64_t value);

    // The ten bytes of the value in memory, as the x87 stores it: the
    // significand least significant byte first, then the exponent with the
    // sign in the top bit of the last byte.
    using Bytes = std::array<std::uint8_t, 10>;
    static Extended FromBytes(const Bytes& bytes);
    Bytes ToBytes() const;

    constexpr bool Negative() const { return (signAndExponent_ & 0x8000u) != 0; }
    constexpr std::uint16_t BiasedExponent() const { return signAndExponent_ & kMaxBiasedExponent; }
    constexpr std::uint64_t Significand() const { return significand_; }
    // The power of two the significand is multiplied by, for finite values.
    constexpr int UnitExponent() const { return BiasedExponent() == 0 ? kMinUnitExponent : BiasedExponent() + kMinUnitExponent - 1; }

    constexpr bool IsNaN() const { return BiasedExponent() == kMaxBiasedExponent && (significand_ << 1) != 0; }
    constexpr bool IsInfinite() const { return BiasedExponent() == kMaxBiasedExponent && (significand_ << 1) == 0; }
    constexpr bool IsZero() const { return significand_ == 0 && BiasedExponent() == 0; }

    // The same bits: -0 differs from +0, a NaN equals the same NaN.
    friend constexpr bool operator==(const Extended&, const Extended&) = default;

private:
    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

// a × b, rounded to the 64-bit significand.
Extended operator*(Extended a, Extended b);
// a + b, rounded to the 64-bit significand.
Extended operator+(Extended a, Extended b);
// a ÷ b, rounded to the 64-bit significand.
Extended operator/(Extended a, Extended b);
// -a: the same encoding with the other sign, exact whatever it holds (as the
// x87's fchs).
constexpr Extended operator-(Extended a)
{
    return Extended::FromFields(!a.Negative(), a.BiasedExponent(), a.Significand());
}

// The double nearest to the value, ties to even, subnormal doubles included.
// Only a value that rounds beyond the largest finite double becomes an
// infinity: one just above it may round down to it. A NaN keeps its sign and
// the leading bits of its payload and becomes quiet.
double ToDouble(Extended value);

} // namespace dosivane
