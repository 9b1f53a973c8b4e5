#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>

#include "core/decimal_digits.h"
#include "core/decimal_to_extended.h"
#include "core/extended_format.h"

namespace dosivane {

namespace {

char g_decimalMark = '.';

[[noreturn]] void ThrowNotInteger(std::string_view text)
{
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid integer value");
    throw ConversionError(message);
}

[[noreturn]] void ThrowNotReal(std::string_view text)
{
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid floating point value");
    throw ConversionError(message);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> ParseHexadecimal(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::size_t i = 0;
    while (i < digits.size() && digits[i] == '0')
        ++i;
    if (digits.size() - i > 8)
        return std::nullopt;
    std::uint32_t bits = 0;
    for (; i < digits.size(); ++i) {
        const int value = HexDigitValue(digits[i]);
        if (value < 0)
            return std::nullopt;
        bits = (bits << 4) | static_cast<std::uint32_t>(value);
    }
    return static_cast<std::int32_t>(bits); // two's complement
}

std::optional<std::int32_t> ParseDecimal(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Removes trailing zeros of a digit string.
void TrimTrailingZeros(std::string& digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

// D rounded to n digits from the 18 digits R, deciding on digit n + 1 only and
// rounding half away from zero; `exponent` grows when the carry adds a digit.
std::string CutDigits(const std::string& all, int n, int& exponent)
{
    if (n >= detail::kSignificantDigits)
        return all;
    const auto count = static_cast<std::size_t>(n);
    if (all[count] < '5')
        return all.substr(0, count);
    std::string cut = all.substr(0, count);
    std::size_t i = count;
    while (i > 0 && cut[i - 1] == '9') {
        cut[i - 1] = '0';
        --i;
    }
    if (i == 0) {
        ++exponent;
        return "1";
    }
    ++cut[i - 1];
    return cut;
}

// Decimal digits, "-" in front of a negative value (std::to_chars reads no locale).
std::string DecimalOf(std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The 18 digits of R, 10^17 <= r < 10^18.
std::string DecimalOf18(std::uint64_t r)
{
    std::string digits(static_cast<std::size_t>(detail::kSignificantDigits), '0');
    for (std::size_t i = digits.size(); i-- > 0; r /= 10)
        digits[i] = static_cast<char>('0' + r % 10);
    return digits;
}

// digits[i], or "0" beyond the end or before the start.
char DigitOrZero(const std::string& digits, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < digits.size() ? digits[static_cast<std::size_t>(i)] : '0';
}

std::string GeneralLayout(bool negative, const std::string& d, int x, int precision, char mark)
{
    if (d.empty())
        return "0";
    std::string text = negative ? "-" : "";
    if (x > precision || x < -3) {
        text += d[0];
        if (d.size() > 1) {
            text += mark;
            text.append(d, 1);
        }
        text += 'E';
        text += DecimalOf(x - 1);
    } else if (x > 0) {
        for (int i = 0; i < x; ++i)
            text += DigitOrZero(d, i);
        if (d.size() > static_cast<std::size_t>(x)) {
            text += mark;
            text.append(d, static_cast<std::size_t>(x));
        }
    } else {
        text += '0';
        text += mark;
        text.append(static_cast<std::size_t>(-x), '0');
        text += d;
    }
    return text;
}

std::string ScientificLayout(bool negative, const std::string& d, int x, int precision, int digits, char mark)
{
    std::string text = negative ? "-" : "";
    text += DigitOrZero(d, 0);
    text += mark;
    for (int i = 1; i < precision; ++i)
        text += DigitOrZero(d, i);
    const int exponent = d.empty() ? 0 : x - 1;
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const std::string magnitude = DecimalOf(exponent < 0 ? -exponent : exponent);
    const int width = digits >= 4 ? 0 : digits;
    if (static_cast<int>(magnitude.size()) < width)
        text.append(static_cast<std::size_t>(width) - magnitude.size(), '0');
    text += magnitude;
    return text;
}

std::string FixedLayout(bool negative, const std::string& d, int x, int digits, char mark)
{
    std::string text = negative ? "-" : "";
    if (x <= 0)
        text += '0';
    for (int i = 0; i < x; ++i)
        text += DigitOrZero(d, i);
    if (digits > 0) {
        text += mark;
        for (int i = 0; i < digits; ++i)
            text += DigitOrZero(d, x + i);
    }
    return text;
}

} // namespace

std::int32_t TextToInteger(std::string_view text)
{
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    std::optional<std::int32_t> value;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X'))
        value = ParseHexadecimal(rest.substr(1));
    else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        value = ParseHexadecimal(rest.substr(2));
    else
        value = ParseDecimal(rest);
    if (!value)
        ThrowNotInteger(text);
    return *value;
}

std::string IntegerToText(std::int32_t value)
{
    return DecimalOf(value);
}

long double TextToReal(std::string_view text, char mark)
{
    std::size_t i = 0;
    const std::size_t size = text.size();
    const auto digitsFrom = [&](std::size_t start) {
        while (i < size && IsDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };

    while (i < size && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    const std::string_view integerDigits = digitsFrom(i);
    std::string_view fractionDigits;
    if (i < size && text[i] == mark) {
        ++i;
        fractionDigits = digitsFrom(i);
    }
    if (i == numberStart)
        ThrowNotReal(text);
    std::int64_t exponent = 0;
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < size && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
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
        ThrowNotReal(text);

    const std::optional<long double> magnitude = detail::DecimalToExtended(
        integerDigits, fractionDigits, exponent - static_cast<std::int64_t>(fractionDigits.size()));
    if (!magnitude)
        ThrowNotReal(text);
    detail::ExtendedFields fields = detail::SplitExtended(*magnitude);
    fields.negative = negative; // "-0" reads as a negative zero
    return detail::JoinExtended(fields);
}

long double TextToReal(std::string_view text)
{
    return TextToReal(text, DecimalMark());
}

std::string RealToText(long double value, FloatStyle style, int precision, int digits, char mark)
{
    const int p = std::clamp(precision, 2, 18);
    digits = std::clamp(digits, 0, 18);
    const detail::ExtendedFields fields = detail::SplitExtended(value);
    if (fields.biasedExponent == detail::kExtendedMaxBiasedExponent) {
        if ((fields.significand << 1) != 0)
            return "NAN";
        return fields.negative ? "-INF" : "INF";
    }

    // D, the digits to show (none for zero), and X, the decimal exponent.
    std::string d;
    int x = 0;
    if (fields.significand != 0) {
        const detail::DecimalDigits exact = detail::ExactDecimalDigits(value);
        x = exact.exponent;
        const int n = style == FloatStyle::Fixed ? x + digits : p;
        if (n < 0) {
            x = 0; // too small for the decimals of Fixed: shown as zero
        } else {
            d = CutDigits(DecimalOf18(exact.digits), std::min(n, p), x);
            TrimTrailingZeros(d);
        }
    }
    const bool negative = fields.negative && !d.empty();

    if (style == FloatStyle::Fixed && x > p)
        style = FloatStyle::General;
    switch (style) {
    case FloatStyle::General:
        return GeneralLayout(negative, d, x, p, mark);
    case FloatStyle::Scientific:
        return ScientificLayout(negative, d, x, p, digits, mark);
    case FloatStyle::Fixed:
        break;
    }
    return FixedLayout(negative, d, x, digits, mark);
}

std::string RealToText(long double value, FloatStyle style, int precision, int digits)
{
    return RealToText(value, style, precision, digits, DecimalMark());
}

char DecimalMark()
{
    return g_decimalMark;
}

void SetDecimalMark(char mark)
{
    g_decimalMark = mark;
}

} // namespace dosivane
