// Conversion of a decimal number to the nearest 80-bit extended value.
// Internal to the core: TextToReal reads the syntax, this does the arithmetic.
#pragma once

#include <optional>

#include "core/decimal_text.h"
#include "core/extended.h"

namespace dosivane::detail {

// N × 10^exponent of `number` (its sign left aside) rounded to the nearest
// 80-bit value, ties to even. Values below the subnormal range round to +0.
// Returns nullopt when N alone, or N × 10^exponent, rounds beyond the largest
// finite 80-bit value. Tries DecimalToExtendedByBounds, then divides.
std::optional<Extended> DecimalToExtended(const DecimalText& number);

// The fast path: the first 19 significant digits of N times a 128-bit power
// of ten give a lower and an upper bound of the value; when both round to
// the same finite 80-bit value, that is the value. nullopt when they do not,
// or when the value surely overflows or rounds to zero, or N alone might
// overflow: the caller then divides.
std::optional<Extended> DecimalToExtendedByBounds(const DecimalText& number);

// The exact path: big-integer division, linear in the number of digits up to
// a bounded amount of arithmetic. Same result and nullopt as DecimalToExtended.
std::optional<Extended> DecimalToExtendedByDivision(const DecimalText& number);

} // namespace dosivane::detail
