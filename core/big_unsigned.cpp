#include "core/big_unsigned.h"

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
    return static_cast<int>(limbs_.size() - 1) * kLimbBits + static_cast<int>(std::bit_width(limbs_.back()));
}

bool BigUnsigned::Bit(int index) const
{
    const auto limb = static_cast<std::size_t>(index / kLimbBits);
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
    for (std::uint32_t& limb : limbs_) {
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = Low(product);
        carry = High(product);
    }
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
}

void BigUnsigned::MultiplyByPowerOf5(int exponent)
{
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
    if (bitShift != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (kLimbBits - bitShift);
            limb = (limb << bitShift) | carry;
            carry = next;
        }
        if (carry != 0)
            limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), limbShift, 0u);
}

int Compare(const BigUnsigned& a, const BigUnsigned& b)
{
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
    if (Compare(numerator, denominator) < 0) {
        quotient = BigUnsigned();
        remainder = numerator;
        return;
    }
    const std::vector<std::uint32_t>& u = numerator.limbs_;
    const std::vector<std::uint32_t>& v = denominator.limbs_;
    const std::size_t m = u.size();
    const std::size_t n = v.size();
    std::vector<std::uint32_t> q(m - n + 1, 0u);

    if (n == 1) {
        std::uint64_t rest = 0;
        for (std::size_t i = m; i-- > 0;) {
            const std::uint64_t current = (rest << kLimbBits) | u[i];
            q[i] = static_cast<std::uint32_t>(current / v[0]);
            rest = current % v[0];
        }
        quotient.limbs_ = std::move(q);
        quotient.Trim();
        remainder = BigUnsigned(rest);
        return;
    }

    // Normalise so that the top limb of the divisor has its high bit set.
    const int s = std::countl_zero(v[n - 1]);
    std::vector<std::uint32_t> vn(n);
    std::vector<std::uint32_t> un(m + 1);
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
            un[j + n] = static_cast<std::uint32_t>(un[j + n] + carry);
        }
    }

    quotient.limbs_ = std::move(q);
    quotient.Trim();
    remainder.limbs_.assign(n, 0u);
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
