// The syntax of a real number's text, read without its value. Internal to the
// core: TextToReal reads with it, the benchmarks to sort texts by the path
// their conversion takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dosivane::detail {

// N × 10^exponent, where N is the integer written by the digits before the
// mark followed by those after it (leading zeros included, either part
// possibly empty). The digit views point into the text read.
struct DecimalText {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;
};

// Spaces, optional sign, digits with an optional `mark` and fraction digits
// (at least one digit or the mark), an optional exponent ("E"/"e", optional
// sign, digits taken while their value is below 500), spaces; nullopt when
// the text is not of this form.
std::optional<DecimalText> ReadDecimalText(std::string_view text, char mark);

} // namespace dosivane::detail
