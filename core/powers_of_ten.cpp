#include "core/powers_of_ten.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace dosivane::detail {

namespace {

// 10^q = 10^(28 k) × 10^r with 0 <= r < 28: a table of the coarse powers,
// each the 128 leading bits of its exact value, and the fine powers 5^r,
// which fit in 63 bits.
constexpr int kCoarseStep = 28;
constexpr int kMinCoarse = -178;

struct CoarsePower {
    std::uint64_t high;
    std::uint64_t low;
    int exponent; // T × 2^exponent <= 10^(28 k) < (T + 1) × 2^exponent
};

constexpr CoarsePower kCoarsePowers[] = {
#include "core/powers_of_ten_table.inc"
};

static_assert(kMinPowerOfTen == kCoarseStep * kMinCoarse);
static_assert(kMaxPowerOfTen ==
              kCoarseStep * (kMinCoarse + static_cast<int>(std::size(kCoarsePowers)) - 1) + kCoarseStep - 1);

constexpr auto kPowersOf5 = [] {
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

} // namespace

std::optional<ScaledPowerOfTen> PowerOfTen(int q)
{
    if (q < kMinPowerOfTen || q > kMaxPowerOfTen)
        return std::nullopt;
    const int k = (q - kMinPowerOfTen) / kCoarseStep + kMinCoarse; // floor(q / 28)
    const int r = q - kCoarseStep * k;
    const CoarsePower& coarse = kCoarsePowers[k - kMinCoarse];
    const Unsigned128 c{coarse.high, coarse.low};
    if (r == 0)
        return ScaledPowerOfTen{c, coarse.exponent, IsExactCoarse(k)};

    // 10^r = f × 2^(r - shift) with f = 5^r shifted to 64 bits; C × f has 191
    // or 192 bits, of which the leading 128 are kept. With C <= c < C + 1 for
    // the exact coarse value c, the dropped part and the missing f × (c - C)
    // add less than 1 + f / 2^dropped <= 3 units of the kept bits.
    const int shift = std::countl_zero(kPowersOf5[static_cast<std::size_t>(r)]);
    const std::uint64_t f = kPowersOf5[static_cast<std::size_t>(r)] << shift;
    const Unsigned256 product = MultiplyWide(Unsigned128{0, f}, c);
    const int dropped = BitWidth(product) - 128;
    ScaledPowerOfTen power;
    power.significand = {BitsFrom(product, dropped + 64), BitsFrom(product, dropped)};
    power.exponent = coarse.exponent + r - shift + dropped;
    power.exact = IsExactCoarse(k) && !AnyBitBelow(product, dropped);
    return power;
}

} // namespace dosivane::detail
