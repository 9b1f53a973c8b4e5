/*
 * Walks the text once with a single index that each optional part moves forward, so anything
 * unread at the end makes the text malformed. Only the exponent becomes an integer; the digits
 * stay as views, valid only while the caller's text lives.
 */
#include "core/decimal_text.h"

#include <cstddef>

namespace dosivane::detail {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<DecimalText> ReadDecimalText(std::string_view text, char mark)
{
    std::size_t i = 0;
    const std::size_t size = text.size();
    const auto digitsFrom = [&](std::size_t start) {
        while (i < size && IsDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };

    DecimalText number;
    while (i < size && text[i] == ' ')
        ++i;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    number.integerDigits = digitsFrom(i);
    if (i < size && text[i] == mark) {
        ++i;
        number.fractionDigits = digitsFrom(i);
    }
    if (i == numberStart)
        return std::nullopt;
    std::int64_t exponent = 0;
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < size && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        // The bound is tested before each digit, so the result is at most 4999: "4999" is read
        // whole, but "5000" stops at 500 and its last 0 fails the end check below.
        while (i < size && IsDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    while (i < size && text[i] == ' ')
        ++i;
    if (i != size)
        return std::nullopt;
    // Counts the fraction digits as part of the integer N: with the mark ",", "2,5E-3" gives
    // digits 25 and exponent -3 - 1 = -4.
    number.exponent = exponent - static_cast<std::int64_t>(number.fractionDigits.size());
    return number;
}

} // namespace dosivane::detail
