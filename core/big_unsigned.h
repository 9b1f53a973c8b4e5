// An exact unsigned integer of any size, with only the operations that the
// exact conversions between decimal texts and 80-bit values need. Internal to
// the core.
#pragma once

#include <cstddef>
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
    // this = this * other.
    void Multiply(const BigUnsigned& other);
    // this = this * 5^exponent, 0 <= exponent <= 10239.
    void MultiplyByPowerOf5(int exponent);
    // this = this * 2^bits, bits >= 0.
    void ShiftLeft(int bits);

    // -1, 0 or 1 as a is below, equal to or above b.
    friend int Compare(const BigUnsigned& a, const BigUnsigned& b);

    // quotient = numerator / denominator and remainder = numerator % denominator;
    // denominator must not be zero, quotient and remainder are other objects.
    static void Divide(const BigUnsigned& numerator, const BigUnsigned& denominator,
                       BigUnsigned& quotient, BigUnsigned& remainder);

private:
    // Limb storage that needs no allocation up to kInlineLimbs limbs, enough for
    // every number that converting a double involves.
    class Limbs {
    public:
        static constexpr std::size_t kInlineLimbs = 40;

        Limbs() = default;
        // Copies only the limbs in use.
        Limbs(const Limbs& other) { *this = other; }
        Limbs& operator=(const Limbs& other);

        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        std::uint32_t* data() { return onHeap_ ? heap_.data() : inline_; }
        const std::uint32_t* data() const { return onHeap_ ? heap_.data() : inline_; }
        std::uint32_t& operator[](std::size_t i) { return data()[i]; }
        std::uint32_t operator[](std::size_t i) const { return data()[i]; }
        std::uint32_t back() const { return data()[size_ - 1]; }
        // Limbs added at the top are zero.
        void resize(std::size_t size);
        void push_back(std::uint32_t limb);
        void pop_back() { --size_; }

    private:
        std::size_t size_ = 0;
        bool onHeap_ = false;
        std::uint32_t inline_[kInlineLimbs]; // only the first size_ are set
        std::vector<std::uint32_t> heap_; // never shrinks once used
    };

    void Trim();

    Limbs limbs_; // least significant first, no zero on top
};

} // namespace dosivane::detail
