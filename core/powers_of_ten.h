// Powers of ten as 128-bit significands, the scale factors of the fast
// conversions between decimal and binary. Internal to the core.
#pragma once

#include <optional>

#include "core/wide_unsigned.h"

namespace dosivane::detail {

// The powers of ten that PowerOfTen gives.
inline constexpr int kMinPowerOfTen = -4984;
inline constexpr int kMaxPowerOfTen = 5011;

// 10^q as T × 2^exponent with 2^127 <= T < 2^128: exactly when `exact`,
// otherwise T × 2^exponent <= 10^q < (T + kPowerOfTenSlack) × 2^exponent.
struct ScaledPowerOfTen {
    Unsigned128 significand;
    int exponent = 0;
    bool exact = false;
};

inline constexpr std::uint64_t kPowerOfTenSlack = 3;

// nullopt when q is outside [kMinPowerOfTen, kMaxPowerOfTen].
std::optional<ScaledPowerOfTen> PowerOfTen(int q);

} // namespace dosivane::detail
