// The exact 18 significant decimal digits of an 80-bit value, from which
// RealToText's styles round. Internal to the core (and its tests).
#pragma once

#include <cstdint>

namespace dosivane::detail {

inline constexpr int kSignificantDigits = 18;

struct DecimalDigits {
    std::uint64_t digits = 0; // R: 10^17 <= digits < 10^18
    int exponent = 0;         // X: the magnitude is about 0.R × 10^X
};

// R is the magnitude of `value` rounded to 18 significant digits, to nearest
// with ties to even, computed exactly. `value` must be finite and not zero.
DecimalDigits ExactDecimalDigits(long double value);

} // namespace dosivane::detail
