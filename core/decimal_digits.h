// The exact 18 significant decimal digits of an 80-bit value, from which
// RealToText's styles round. Internal to the core (and its tests).
#pragma once

#include <cstdint>
#include <optional>

#include "core/extended.h"

namespace dosivane::detail {

inline constexpr int kSignificantDigits = 18;

struct DecimalDigits {
    std::uint64_t digits = 0; // R: 10^17 <= digits < 10^18
    int exponent = 0;         // X: the magnitude is about 0.R × 10^X
};

// R is the magnitude of `value` rounded to 18 significant digits, to nearest
// with ties to even, computed exactly. `value` must be finite and not zero.
// Tries DecimalDigitsByBounds, then divides.
DecimalDigits ExactDecimalDigits(Extended value);

// The fast path: the 64-bit significand times a 128-bit power of ten gives a
// lower and an upper bound of magnitude × 10^(18 - X); when both round to the
// same integer, that is R. nullopt when they do not.
std::optional<DecimalDigits> DecimalDigitsByBounds(Extended value);

// The exact path: big-integer division.
DecimalDigits DecimalDigitsByDivision(Extended value);

} // namespace dosivane::detail
