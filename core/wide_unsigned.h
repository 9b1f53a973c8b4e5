// Fixed-width unsigned integers of 128 and 256 bits, as many as the fast
// conversions need: a 128-bit integer times a 128-bit power of ten, rounded
// at a chosen bit. Internal to the core.
#pragma once

#include <bit>
#include <cstdint>

namespace dosivane::detail {

struct Unsigned128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

// Words least significant first.
struct Unsigned256 {
    std::uint64_t words[4] = {};
};

// a × b, exact.
inline Unsigned128 MultiplyWide(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    __extension__ using Product = unsigned __int128;
    const Product product = static_cast<Product>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    constexpr std::uint64_t mask = 0xFFFFFFFFu;
    const std::uint64_t lowLow = (a & mask) * (b & mask);
    const std::uint64_t lowHigh = (a & mask) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & mask);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & mask) + (highLow & mask);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & mask)};
#endif
}

// a + b + carry, where carry is 0 or 1 and becomes the carry out.
inline std::uint64_t AddWithCarry(std::uint64_t a, std::uint64_t b, std::uint64_t& carry)
{
    const std::uint64_t sum = a + b;
    const std::uint64_t result = sum + carry;
    carry = (sum < a ? 1u : 0u) + (result < sum ? 1u : 0u);
    return result;
}

inline Unsigned256 Widen(const Unsigned128& value)
{
    return {{value.low, value.high, 0, 0}};
}

// sum += addend, where the result is below 2^256.
inline void Add(Unsigned256& sum, const Unsigned256& addend)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < 4; ++i)
        sum.words[i] = AddWithCarry(sum.words[i], addend.words[i], carry);
}

// a × b, exact.
inline Unsigned256 MultiplyWide(const Unsigned128& a, const Unsigned128& b)
{
    const Unsigned128 lowLow = MultiplyWide(a.low, b.low);
    const Unsigned128 lowHigh = MultiplyWide(a.low, b.high);
    Unsigned256 product;
    std::uint64_t carry = 0;
    product.words[0] = lowLow.low;
    product.words[1] = AddWithCarry(lowLow.high, lowHigh.low, carry);
    product.words[2] = lowHigh.high + carry;
    if (a.high == 0)
        return product;
    const Unsigned128 highLow = MultiplyWide(a.high, b.low);
    const Unsigned128 highHigh = MultiplyWide(a.high, b.high);
    carry = 0;
    product.words[1] = AddWithCarry(product.words[1], highLow.low, carry);
    product.words[2] = AddWithCarry(product.words[2], highLow.high, carry);
    product.words[3] = highHigh.high + carry;
    carry = 0;
    product.words[2] = AddWithCarry(product.words[2], highHigh.low, carry);
    product.words[3] += carry;
    return product;
}

inline int BitWidth(const Unsigned256& value)
{
    for (int i = 3; i >= 0; --i) {
        if (value.words[i] != 0)
            return 64 * i + static_cast<int>(std::bit_width(value.words[i]));
    }
    return 0;
}

// Bit `position` (0 beyond either end).
inline bool Bit(const Unsigned256& value, int position)
{
    if (position < 0 || position >= 256)
        return false;
    return ((value.words[position / 64] >> (position % 64)) & 1u) != 0;
}

// Whether any bit below `position` is set.
inline bool AnyBitBelow(const Unsigned256& value, int position)
{
    for (int i = 0; i < 4 && 64 * i < position; ++i) {
        const int below = position - 64 * i;
        const std::uint64_t mask = below >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << below) - 1;
        if ((value.words[i] & mask) != 0)
            return true;
    }
    return false;
}

// The 64 bits from `position` up (bits beyond the top read as 0), 0 <= position.
inline std::uint64_t BitsFrom(const Unsigned256& value, int position)
{
    if (position >= 256)
        return 0;
    const int word = position / 64;
    const int shift = position % 64;
    std::uint64_t bits = value.words[word] >> shift;
    if (shift != 0 && word < 3)
        bits |= value.words[word + 1] << (64 - shift);
    return bits;
}

// The leading 128 bits of a value of at least 128 bits, with the number of
// bits below them and whether any of those is set.
struct LeadingBits {
    Unsigned128 bits; // the leading bit at bit 127
    int dropped = 0;
    bool sticky = false;
};

inline LeadingBits Leading128(const Unsigned256& value)
{
    const int top = value.words[3] != 0 ? 3 : value.words[2] != 0 ? 2 : 1;
    const int zeros = std::countl_zero(value.words[top]);
    const std::uint64_t high = value.words[top];
    const std::uint64_t middle = value.words[top - 1];
    const std::uint64_t low = top >= 2 ? value.words[top - 2] : 0;
    LeadingBits leading;
    leading.dropped = 64 * (top - 1) - zeros;
    if (zeros == 0) {
        leading.bits = {high, middle};
        leading.sticky = low != 0;
    } else {
        leading.bits = {(high << zeros) | (middle >> (64 - zeros)), (middle << zeros) | (low >> (64 - zeros))};
        leading.sticky = (low << zeros) != 0;
    }
    if (top == 3)
        leading.sticky = leading.sticky || value.words[0] != 0;
    return leading;
}

// value / 2^dropped rounded to the nearest integer, ties to even, for
// dropped >= 1 and a result below 2^64 before rounding. `carried` says that
// rounding up reached 2^64 (and the result then reads 0).
struct RoundedBits {
    std::uint64_t bits = 0;
    bool carried = false;
};

inline RoundedBits RoundShiftRight(const Unsigned256& value, int dropped)
{
    RoundedBits rounded{BitsFrom(value, dropped), false};
    const bool half = Bit(value, dropped - 1);
    if (half && ((rounded.bits & 1u) != 0 || AnyBitBelow(value, dropped - 1))) {
        ++rounded.bits;
        rounded.carried = rounded.bits == 0;
    }
    return rounded;
}

} // namespace dosivane::detail
