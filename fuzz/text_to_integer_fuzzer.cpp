// TextToInteger on any text, checked against a plain reading of its syntax:
// the same texts are accepted with the same values, a rejected text fails
// with the message that names it, and an accepted value is written back by
// IntegerToText in canonical form that reads to the same value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/number_text.h"
#include "fuzz/fuzz_support.h"

using namespace dosivane;
using fuzz::Check;

namespace {

// Reads the character as a hex digit first and then applies the base, so 'a' is 10 in base 16 and
// nothing in base 10.
std::optional<unsigned> DigitValue(char c, unsigned base)
{
    unsigned value = 0;
    if (c >= '0' && c <= '9') {
        value = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
        value = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
        value = static_cast<unsigned>(c - 'A' + 10);
    } else {
        return std::nullopt;
    }
    if (value >= base) {
        return std::nullopt;
    }
    return value;
}

// Leading spaces, then "$", "x", "X", "0x" or "0X" and at most 8 significant
// hex digits (two's complement), or an optional sign and decimal digits.
std::optional<std::int32_t> ExpectedInteger(std::string_view text)
{
    // Only leading spaces are dropped; one at the end reaches DigitValue and gets the text
    // refused.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    // Looked for before any sign, so "$-5" and "-$5" both fail, each on a character that is not a
    // digit.
    std::size_t prefix = 0;
    if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
        prefix = 1;
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        prefix = 2;
    }
    if (prefix > 0) {
        text.remove_prefix(prefix);
        if (text.empty()) {
            return std::nullopt;
        }
        std::uint32_t bits = 0;
        int significant = 0;
        for (char c : text) {
            const auto digit = DigitValue(c, 16);
            if (!digit) {
                return std::nullopt;
            }
            // Leading zeros are not counted: $0000000012 has ten digits but two significant ones,
            // and gives 18.
            if (bits == 0 && *digit == 0) {
                continue;
            }
            // A ninth significant digit is refused before the multiplication, so bits never
            // overflows.
            if (++significant > 8) {
                return std::nullopt;
            }
            bits = bits * 16 + *digit;
        }
        // The 32 bits are taken as two's complement: $FFFFFFFF is -1 and $80000000 is -2147483648.
        return static_cast<std::int32_t>(bits);
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (char c : text) {
        const auto digit = DigitValue(c, 10);
        if (!digit) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + *digit;
        // Tested after every digit, which keeps the 64-bit magnitude from overflowing however long
        // the text is. The bound is one above the largest positive value, because -2147483648 is
        // valid.
        if (magnitude > 2147483648) {
            return std::nullopt;
        }
    }
    if (!negative && magnitude > 2147483647) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Accepts 0, 42 and -7 but not -0, 007, +5, an empty text or a minus alone.
bool IsCanonical(std::string_view text)
{
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
        if (text == "0") {
            return false;
        }
    }
    if (text.empty() || (text.front() == '0' && text.size() > 1)) {
        return false;
    }
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::AsText(data, size);
    const auto expected = ExpectedInteger(text);
    try {
        const std::int32_t value = TextToInteger(text);
        Check(expected.has_value(), "TextToInteger accepts only the integer syntax", text);
        Check(value == *expected, "TextToInteger gives the value of the text", text);
        const std::string canonical = IntegerToText(value);
        Check(IsCanonical(canonical), "IntegerToText writes the canonical form", canonical);
        Check(TextToInteger(canonical) == value, "the canonical form reads to the same value", canonical);
        // std::stoll reads the text independently of TextToInteger, so an error shared by the two
        // conversions would still show.
        Check(std::stoll(canonical) == value, "IntegerToText writes the value", canonical);
    } catch (const ConversionError& error) {
        Check(!expected.has_value(), "TextToInteger accepts every integer of the syntax", text);
        // ExpectedInteger trims its own copy of the view, so text still has its leading spaces
        // here and the message must quote them.
        Check(fuzz::HasMessage(error, "'" + std::string(text) + "' is not a valid integer value"),
              "the failure names the whole text", error.what());
    }
    return 0;
}
