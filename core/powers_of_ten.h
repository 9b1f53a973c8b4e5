// Powers of ten as 128-bit significands, the scale factors of the fast
// conversions between decimal and binary. Internal to the core; inline, as
// the conversions call it once per number.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/wide_unsigned.h"

namespace dosivane::detail {

// 10^q as T × 2^exponent with 2^127 <= T < 2^128: exactly when `exact`,
// otherwise T × 2^exponent <= 10^q < (T + kPowerOfTenSlack) × 2^exponent.
struct ScaledPowerOfTen {
    Unsigned128 significand;
    int exponent = 0;
    bool exact = false;
};

inline constexpr std::uint64_t kPowerOfTenSlack = 3;

namespace powers_of_ten {

// 10^q = 10^(28 k) × 10^r with 0 <= r < 28: a table of the coarse powers,
// each the 128 leading bits of its exact value, and the fine powers 5^r,
// which fit in 63 bits.
inline constexpr int kCoarseStep = 28;
inline constexpr int kMinCoarse = -178;

struct CoarsePower {
    std::uint64_t high;
    std::uint64_t low;
    int exponent; // T × 2^exponent <= 10^(28 k) < (T + 1) × 2^exponent
};

inline constexpr CoarsePower kCoarsePowers[] = {
#include "core/powers_of_ten_table.inc"
};

inline constexpr auto kPowersOf5 = [] {
    std::array<std::uint64_t, kCoarseStep> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 5;
    return powers;
}();

// 10^0 and 10^28 = 5^28 × 2^28 have at most 128 significant bits: their
// entries are exact.
constexpr bool IsExactCoarse(int k)
{
    return k == 0 || k == 1;
}

} // namespace powers_of_ten

// The powers of ten that PowerOfTen gives.
inline constexpr int kMinPowerOfTen = powers_of_ten::kCoarseStep * powers_of_ten::kMinCoarse;
inline constexpr int kMaxPowerOfTen =
    kMinPowerOfTen + powers_of_ten::kCoarseStep * static_cast<int>(std::size(powers_of_ten::kCoarsePowers)) - 1;

// nullopt when q is outside [kMinPowerOfTen, kMaxPowerOfTen].
inline std::optional<ScaledPowerOfTen> PowerOfTen(int q)
{
    using namespace powers_of_ten;
    if (q < kMinPowerOfTen || q > kMaxPowerOfTen)
        return std::nullopt;
    const int index = (q - kMinPowerOfTen) / kCoarseStep;
    const int k = index + kMinCoarse; // floor(q / 28)
    const int r = q - kCoarseStep * k;
    const CoarsePower& coarse = kCoarsePowers[index];
    const Unsigned128 c{coarse.high, coarse.low};
    if (r == 0)
        return ScaledPowerOfTen{c, coarse.exponent, IsExactCoarse(k)};

    // 10^r = f × 2^(r - shift) with f = 5^r shifted to 64 bits; C × f has 191
    // or 192 bits, of which the leading 128 are kept. With C <= c < C + 1 for
    // the exact coarse value c, the dropped part and the missing f × (c - C)
    // add less than 1 + f / 2^dropped <= 3 units of the kept bits.
    const int shift = std::countl_zero(kPowersOf5[static_cast<std::size_t>(r)]);
    const std::uint64_t f = kPowersOf5[static_cast<std::size_t>(r)] << shift;
    const Unsigned128 low = MultiplyWide(f, c.low);
    const Unsigned128 high = MultiplyWide(f, c.high);
    std::uint64_t carry = 0;
    const std::uint64_t middle = AddWithCarry(high.low, low.high, carry);
    const std::uint64_t top = high.high + carry; // C × f = top:middle:low.low
    ScaledPowerOfTen power;
    if ((top >> 63) != 0) {
        power.significand = {top, middle};
        power.exponent = coarse.exponent + r - shift + 64;
        power.exact = IsExactCoarse(k) && low.low == 0;
    } else {
        power.significand = {(top << 1) | (middle >> 63), (middle << 1) | (low.low >> 63)};
        power.exponent = coarse.exponent + r - shift + 63;
        power.exact = IsExactCoarse(k) && (low.low << 1) == 0;
    }
    return power;
}

} // namespace dosivane::detail
