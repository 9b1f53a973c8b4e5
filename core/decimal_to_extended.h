// Exact conversion of a decimal number to the nearest 80-bit extended value.
// Internal to the core: TextToReal checks the syntax, this does the arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dosivane::detail {

// N × 10^exponent rounded to the nearest 80-bit value, ties to even, where N is
// the integer written by the decimal digits of `leadingDigits` followed by those
// of `trailingDigits` (leading zeros allowed, each part possibly empty). Values
// below the subnormal range round to +0. Returns nullopt when N alone, or
// N × 10^exponent, rounds beyond the largest finite 80-bit value. The work is
// linear in the number of digits up to a bounded amount of exact arithmetic.
std::optional<long double> DecimalToExtended(std::string_view leadingDigits,
                                             std::string_view trailingDigits,
                                             std::int64_t exponent);

} // namespace dosivane::detail
