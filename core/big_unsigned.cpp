/*
 * Does exact arithmetic on unsigned integers of any length, held as 32-bit limbs with the least
 * significant first. A value starts from a 64-bit integer, grows in place through multiplications
 * and shifts, and is then compared, divided or read back as bits. Each step works in 64 bits,
 * keeping the low half as a limb and carrying the high half to the next one. The operations share
 * one rule: the top limb is not zero, so zero is an empty list, and those that may leave zeros on
 * top finish with Trim.
 */
#include "core/big_unsigned.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace dosivane::detail {

namespace {

constexpr int kLimbBits = 32;
constexpr std::uint64_t kLimbMask = 0xFFFFFFFFu;

// The largest power of five that fits in one limb: 5^13.
constexpr int kLimbPowerOf5Exponent = 13;
constexpr std::uint32_t kPowersOf5[kLimbPowerOf5Exponent + 1] = {
    1u, 5u, 25u, 125u, 625u, 3125u, 15625u, 78125u, 390625u, 1953125u,
    9765625u, 48828125u, 244140625u, 1220703125u};

std::uint32_t Low(std::uint64_t value) { return static_cast<std::uint32_t>(value & kLimbMask); }
std::uint32_t High(std::uint64_t value) { return static_cast<std::uint32_t>(value >> kLimbBits); }

} // namespace

BigUnsigned::Limbs& BigUnsigned::Limbs::operator=(const Limbs& other)
{
    // Self-assignment must be skipped, because setting size_ to 0 would lose the source's size as
    // well.
    if (this != &other) {
        size_ = 0;
        resize(other.size_);
        std::copy(other.data(), other.data() + other.size_, data());
    }
    return *this;
}

// May move the limbs, so a pointer taken from data() earlier must be fetched again afterwards.
void BigUnsigned::Limbs::resize(std::size_t size)
{
    if (!onHeap_ && size > kInlineLimbs) {
        // Only the first size_ inline limbs hold values, so only those move; the vector then grows
        // to the requested size below.
        heap_.assign(inline_, inline_ + size_);
        onHeap_ = true;
    }
    if (onHeap_ && size > heap_.size())
        heap_.resize(size);
    // Slots above size_ may be unset or hold limbs left by an earlier shrink, so they are cleared
    // here.
    if (size > size_)
        std::fill(data() + size_, data() + size, 0u);
    size_ = size;
}

void BigUnsigned::Limbs::push_back(std::uint32_t limb)
{
    resize(size_ + 1);
    data()[size_ - 1] = limb;
}

BigUnsigned::BigUnsigned(std::uint64_t value)
{
    if (value != 0) {
        limbs_.push_back(Low(value));
        if (High(value) != 0)
            limbs_.push_back(High(value));
    }
}

int BigUnsigned::BitLength() const
{
    if (limbs_.empty())
        return 0;
    // Relies on a non-zero top limb: 2^32 is stored as {0, 1} and gives 1 × 32 + 1 = 33 bits.
    return static_cast<int>(limbs_.size() - 1) * kLimbBits + static_cast<int>(std::bit_width(limbs_.back()));
}

bool BigUnsigned::Bit(int index) const
{
    const auto limb = static_cast<std::size_t>(index / kLimbBits);
    // The sign needs its own test, since -5 / 32 rounds to limb 0 and would pass the size check.
    if (index < 0 || limb >= limbs_.size())
        return false;
    return ((limbs_[limb] >> (index % kLimbBits)) & 1u) != 0;
}

bool BigUnsigned::AnyBitBelow(int index) const
{
    if (index <= 0)
        return false;
    const auto fullLimbs = static_cast<std::size_t>(index / kLimbBits);
    for (std::size_t i = 0; i < fullLimbs && i < limbs_.size(); ++i) {
        if (limbs_[i] != 0)
            return true;
    }
    // For index 40, limb 0 was checked whole and 8 bits remain, so the mask on limb 1 is 0xFF.
    const int partBits = index % kLimbBits;
    if (partBits == 0 || fullLimbs >= limbs_.size())
        return false;
    return (limbs_[fullLimbs] & ((1u << partBits) - 1u)) != 0;
}

std::uint64_t BigUnsigned::BitsFrom(int shift) const
{
    const auto first = static_cast<std::size_t>(shift / kLimbBits);
    const int bitShift = shift % kLimbBits;
    std::uint64_t result = 0;
    // Three limbs cover 64 bits at any bit offset.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t limb = first + i;
        if (limb >= limbs_.size())
            break;
        // For shift 40, limbs 1, 2 and 3 land at positions -8, 24 and 56: the first loses its low
        // 8 bits and the last keeps only its low 8. At a multiple of 32 the third position is 64,
        // which is skipped because shifting by the full width is undefined.
        const int position = static_cast<int>(i) * kLimbBits - bitShift;
        const std::uint64_t value = limbs_[limb];
        if (position < 0)
            result |= value >> -position;
        else if (position < 64)
            result |= value << position;
    }
    return result;
}

void BigUnsigned::MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
{
    std::uint64_t carry = addend;
    std::uint32_t* limbs = limbs_.data();
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64, so the carry fits in one limb.
        const std::uint64_t product = static_cast<std::uint64_t>(limbs[i]) * factor + carry;
        limbs[i] = Low(product);
        carry = High(product);
    }
    // A zero value has no limbs to loop over, so the addend arrives here as its first limb.
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
}

// `other` must be a different object, since its limbs are read while this one's are overwritten.
void BigUnsigned::Multiply(const BigUnsigned& other)
{
    if (IsZero() || other.IsZero()) {
        limbs_.resize(0);
        return;
    }
    const BigUnsigned left = *this;
    const std::size_t m = left.limbs_.size();
    const std::size_t n = other.limbs_.size();
    // Going through size 0 clears every limb, as resize zeroes only those it adds; the rows below
    // accumulate into them.
    limbs_.resize(0);
    limbs_.resize(m + n);
    std::uint32_t* result = limbs_.data();
    const std::uint32_t* a = left.limbs_.data();
    const std::uint32_t* b = other.limbs_.data();
    for (std::size_t i = 0; i < m; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // The largest possible sum, (2^32 - 1)^2 + 2 × (2^32 - 1), is exactly 2^64 - 1, so it
            // still fits.
            const std::uint64_t product = static_cast<std::uint64_t>(a[i]) * b[j] + result[i + j] + carry;
            result[i + j] = Low(product);
            carry = High(product);
        }
        // Earlier rows stopped one limb lower, so this limb is assigned rather than added to.
        result[i + n] = static_cast<std::uint32_t>(carry);
    }
    Trim();
}

namespace {

// 5^(kLargePowerStep × i) for i = 0 .. kLargePowerCount - 1, built on first use
// and constant afterwards: it turns the largest powers that the conversions
// need into one multiplication and a few small ones.
constexpr int kLargePowerStep = 256;
// The last entry is 5^(39 × 256) = 5^9984; with a remainder of at most 255 this sets the exponent
// limit of 10239.
constexpr int kLargePowerCount = 40;

const BigUnsigned& LargePowerOf5(int index)
{
    static const std::vector<BigUnsigned> powers = [] {
        std::vector<BigUnsigned> table;
        table.reserve(kLargePowerCount);
        BigUnsigned power(1);
        for (int i = 0; i < kLargePowerCount; ++i) {
            table.push_back(power);
            for (int e = 0; e < kLargePowerStep; e += kLimbPowerOf5Exponent) {
                // 256 = 19 × 13 + 9, so each entry takes nineteen factors of 5^13 and one of 5^9.
                const int step = std::min(kLimbPowerOf5Exponent, kLargePowerStep - e);
                power.MultiplyAdd(kPowersOf5[step], 0);
            }
        }
        return table;
    }();
    return powers[static_cast<std::size_t>(index)];
}

} // namespace

void BigUnsigned::MultiplyByPowerOf5(int exponent)
{
    // For exponent 600, the table gives 5^512 and 88 remains: six factors of 5^13, then one of
    // 5^10. A value of 1 just copies the table entry.
    if (exponent >= kLargePowerStep) {
        const BigUnsigned& large = LargePowerOf5(exponent / kLargePowerStep);
        if (limbs_.size() == 1 && limbs_[0] == 1)
            *this = large;
        else
            Multiply(large);
        exponent %= kLargePowerStep;
    }
    for (; exponent >= kLimbPowerOf5Exponent; exponent -= kLimbPowerOf5Exponent)
        MultiplyAdd(kPowersOf5[kLimbPowerOf5Exponent], 0);
    if (exponent > 0)
        MultiplyAdd(kPowersOf5[exponent], 0);
}

void BigUnsigned::ShiftLeft(int bits)
{
    if (limbs_.empty() || bits == 0)
        return;
    const auto limbShift = static_cast<std::size_t>(bits / kLimbBits);
    const int bitShift = bits % kLimbBits;
    const std::size_t oldSize = limbs_.size();
    // The extra limb receives the bits pushed out of the old top one; Trim drops it if none were.
    limbs_.resize(oldSize + limbShift + 1);
    std::uint32_t* limbs = limbs_.data();
    // From the top down, so that no limb is overwritten before it is read.
    for (std::size_t i = oldSize; i-- > 0;) {
        const std::uint32_t limb = limbs[i];
        // Handled apart because a 32-bit limb must not be shifted right by 32.
        if (bitShift == 0) {
            limbs[i + limbShift] = limb;
        } else {
            // The target is either the new zero limb or was just written by the previous pass with
            // its low bits clear, so OR is enough.
            limbs[i + limbShift + 1] |= limb >> (kLimbBits - bitShift);
            limbs[i + limbShift] = limb << bitShift;
        }
    }
    std::fill(limbs, limbs + limbShift, 0u);
    Trim();
}

int Compare(const BigUnsigned& a, const BigUnsigned& b)
{
    // Sizes decide only because neither number has zeros on top.
    if (a.limbs_.size() != b.limbs_.size())
        return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i])
            return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
}

// Long division by limbs (Knuth, The Art of Computer Programming, vol. 2,
// 4.3.1, algorithm D).
void BigUnsigned::Divide(const BigUnsigned& numerator, const BigUnsigned& denominator,
                         BigUnsigned& quotient, BigUnsigned& remainder)
{
    // Past this point the numerator has at least as many limbs as the denominator, so m - n cannot
    // wrap.
    if (Compare(numerator, denominator) < 0) {
        quotient = BigUnsigned();
        remainder = numerator;
        return;
    }
    const std::uint32_t* u = numerator.limbs_.data();
    const std::uint32_t* v = denominator.limbs_.data();
    const std::size_t m = numerator.limbs_.size();
    const std::size_t n = denominator.limbs_.size();
    quotient.limbs_.resize(0);
    quotient.limbs_.resize(m - n + 1);
    std::uint32_t* q = quotient.limbs_.data();

    // The general loop reads the divisor's second limb, so one limb needs its own path. As rest is
    // below v[0], each quotient digit fits in 32 bits.
    if (n == 1) {
        std::uint64_t rest = 0;
        for (std::size_t i = m; i-- > 0;) {
            const std::uint64_t current = (rest << kLimbBits) | u[i];
            q[i] = static_cast<std::uint32_t>(current / v[0]);
            rest = current % v[0];
        }
        quotient.Trim();
        remainder = BigUnsigned(rest);
        return;
    }

    // Normalise so that the top limb of the divisor has its high bit set.
    const int s = std::countl_zero(v[n - 1]);
    // Both operands are shifted by the same s, which leaves the quotient unchanged and scales the
    // remainder by 2^s, undone at the end.
    Limbs normalisedDivisor;
    normalisedDivisor.resize(n);
    std::uint32_t* vn = normalisedDivisor.data();
    Limbs un;
    un.resize(m + 1);
    for (std::size_t i = n - 1; i > 0; --i)
        vn[i] = s == 0 ? v[i] : (v[i] << s) | (v[i - 1] >> (kLimbBits - s));
    vn[0] = v[0] << s;
    un[m] = s == 0 ? 0u : u[m - 1] >> (kLimbBits - s);
    for (std::size_t i = m - 1; i > 0; --i)
        un[i] = s == 0 ? u[i] : (u[i] << s) | (u[i - 1] >> (kLimbBits - s));
    un[0] = u[0] << s;

    constexpr std::uint64_t base = std::uint64_t{1} << kLimbBits;
    for (std::size_t j = m - n + 1; j-- > 0;) {
        const std::uint64_t top = (static_cast<std::uint64_t>(un[j + n]) << kLimbBits) | un[j + n - 1];
        std::uint64_t qhat = top / vn[n - 1];
        std::uint64_t rhat = top % vn[n - 1];
        // The divisor's second limb corrects the estimate to at most one too large. Once rhat
        // reaches the base the test can no longer hold, and shifting rhat would overflow, hence
        // the break.
        while (qhat >= base || qhat * vn[n - 2] > ((rhat << kLimbBits) | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            if (rhat >= base)
                break;
        }
        // un[j .. j+n] -= qhat * vn
        std::int64_t borrow = 0;
        std::int64_t t = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t product = qhat * vn[i];
            t = static_cast<std::int64_t>(un[i + j]) - borrow - static_cast<std::int64_t>(product & kLimbMask);
            un[i + j] = static_cast<std::uint32_t>(t);
            // t >> 32 is negative when the limb went below zero: 0 - 1 stores 0xFFFFFFFF and adds
            // 1 to the borrow.
            borrow = static_cast<std::int64_t>(product >> kLimbBits) - (t >> kLimbBits);
        }
        t = static_cast<std::int64_t>(un[j + n]) - borrow;
        un[j + n] = static_cast<std::uint32_t>(t);
        q[j] = static_cast<std::uint32_t>(qhat);
        if (t < 0) {
            // qhat was one too large: add the divisor back.
            --q[j];
            std::uint64_t carry = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint64_t sum = static_cast<std::uint64_t>(un[i + j]) + vn[i] + carry;
                un[i + j] = Low(sum);
                carry = High(sum);
            }
            // The carry cancels the borrow left in the top limb, and the cast discards the wrap.
            un[j + n] = static_cast<std::uint32_t>(un[j + n] + carry);
        }
    }

    quotient.Trim();
    // The remainder is below the divisor, so n limbs hold it; un[n] exists because un has m + 1
    // limbs.
    remainder.limbs_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        remainder.limbs_[i] = s == 0 ? un[i] : (un[i] >> s) | (un[i + 1] << (kLimbBits - s));
    remainder.Trim();
}

void BigUnsigned::Trim()
{
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}

} // namespace dosivane::detail
