// An exact unsigned integer of any size, with only the operations that the
// exact conversions between decimal texts and 80-bit values need. Internal to
// the core.
#pragma once

#include <cstdint>
#include <vector>

namespace dosivane::detail {

class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    bool IsZero() const { return limbs_.empty(); }
    // Number of significant bits; 0 for zero.
    int BitLength() const;
    // Bit `index` (0 is the least significant); false beyond the top.
    bool Bit(int index) const;
    // Whether any of the bits below `index` is set.
    bool AnyBitBelow(int index) const;
    // The low 64 bits of this value shifted right by `shift` bits.
    std::uint64_t BitsFrom(int shift) const;

    // this = this * factor + addend.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend);
    // this = this * 5^exponent, exponent >= 0.
    void MultiplyByPowerOf5(int exponent);
    // this = this * 2^bits, bits >= 0.
    void ShiftLeft(int bits);

    // -1, 0 or 1 as a is below, equal to or above b.
    friend int Compare(const BigUnsigned& a, const BigUnsigned& b);

    // quotient = numerator / denominator and remainder = numerator % denominator;
    // denominator must not be zero.
    static void Divide(const BigUnsigned& numerator, const BigUnsigned& denominator,
                       BigUnsigned& quotient, BigUnsigned& remainder);

private:
    void Trim();

    std::vector<std::uint32_t> limbs_; // least significant first, no zero on top
};

} // namespace dosivane::detail
