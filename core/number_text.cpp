/*
 * Turns text into 32-bit integers and 80-bit reals, and writes both back as text. The parsing
 * helpers report a bad text as nullopt, which the readers turn into a ConversionError quoting the
 * caller's text. RealToText takes 18 significant digits and a decimal exponent, rounds them into a
 * ShownDigits, then hands both to one of three layouts that only place characters. Digits D and
 * exponent x stand for 0.D times ten to the x, so 249.7 is D 2497 with x 3. The overloads without
 * a mark share one process-wide character.
 */
#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <optional>

#include "core/decimal_digits.h"
#include "core/decimal_text.h"
#include "core/decimal_to_extended.h"

namespace dosivane {

namespace {

// There is no lock around it, so it must not be set while another thread converts.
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

// Takes what follows the prefix, so a sign is rejected here as a non-digit, and a bare "$" fails
// as empty.
std::optional<std::int32_t> ParseHexadecimal(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::size_t i = 0;
    // Leading zeros do not count towards the eight digits: "000000001" gives 1. For "0" nothing is
    // left and the result stays 0.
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
    // The negative side reaches one further, so "-2147483648" is accepted while "2147483648" is
    // not.
    const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Testing after each digit keeps the 64-bit magnitude from overflowing, however long the
        // text is.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Decimal digits, "-" in front of a negative value (std::to_chars reads no locale).
std::string DecimalOf(std::int32_t value)
{
    // The longest value, "-2147483648", takes 11 characters, so std::to_chars cannot run out of
    // room.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The nine decimal digits of value < 10^9, leading zeros included, two at a
// time from a table of the pairs "00" to "99".
void WriteNineDigits(std::uint32_t value, char* out)
{
    static constexpr auto kPairs = [] {
        std::array<char, 200> pairs{};
        for (std::size_t i = 0; i < 100; ++i) {
            pairs[2 * i] = static_cast<char>('0' + i / 10);
            pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();
    // Fills from the right: 123456789 writes 89, 67, 45 and 23, which leaves 1 for the first
    // place.
    for (int i = 7; i >= 1; i -= 2) {
        std::memcpy(out + i, &kPairs[2 * (value % 100)], 2);
        value /= 100;
    }
    out[0] = static_cast<char>('0' + value);
}

// D: the significant digits a style shows, without trailing zeros (none for
// zero or a value shown as zero).
class ShownDigits {
public:
    // The 18 digits of R, 10^17 <= r < 10^18, rounded to n <= 18 digits,
    // deciding on digit n + 1 only and rounding half away from zero;
    // `exponent` grows when the carry adds a digit.
    ShownDigits(std::uint64_t r, int n, int& exponent)
    {
        WriteNineDigits(static_cast<std::uint32_t>(r / 1000000000u), digits_);
        WriteNineDigits(static_cast<std::uint32_t>(r % 1000000000u), digits_ + 9);
        size_ = n;
        // With n = 18 there is no next digit to look at, and digits_[18] would lie outside the
        // array. With n = 0 the first digit decides between nothing and a single 1.
        if (n < detail::kSignificantDigits && digits_[n] >= '5') {
            while (size_ > 0 && digits_[size_ - 1] == '9')
                --size_; // nines carried over become trailing zeros
            // Only nines were kept, or no digit at all: 9.96 to two digits has x = 1, drops both
            // nines and becomes D 1 with x = 2, which is 10.
            if (size_ == 0) {
                ++exponent;
                digits_[0] = '1';
                size_ = 1;
                return;
            }
            ++digits_[size_ - 1];
        }
        while (size_ > 0 && digits_[size_ - 1] == '0')
            --size_;
    }
    ShownDigits() = default;

    int Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // Digit i, or "0" beyond the end or before the start.
    char At(int i) const { return i >= 0 && i < size_ ? digits_[i] : '0'; }
    // Digits i to the end.
    std::string_view From(int i) const { return {digits_ + i, static_cast<std::size_t>(size_ - i)}; }

private:
    char digits_[detail::kSignificantDigits] = {};
    int size_ = 0;
};

// A text built in place. Every text RealToText writes has at most 38
// characters: a sign, 18 digits before and 18 after the mark, or a sign,
// 18 digits, a mark and an exponent of at most 6 characters.
class ShortText {
public:
    void Append(char c) { text_[size_++] = c; }
    void Append(std::string_view chars)
    {
        std::memcpy(text_ + size_, chars.data(), chars.size());
        size_ += chars.size();
    }
    void Append(std::size_t count, char c)
    {
        std::memset(text_ + size_, c, count);
        size_ += count;
    }
    void AppendDecimal(int value)
    {
        size_ = static_cast<std::size_t>(std::to_chars(text_ + size_, text_ + sizeof text_, value).ptr - text_);
    }
    std::string ToString() const { return std::string(text_, size_); }

private:
    char text_[64];
    std::size_t size_ = 0;
};

// Plain notation covers x from -3 to precision: 0.00012 has x = -3 and is written in full, while
// 0.000012 has x = -4 and becomes "1.2E-5".
std::string GeneralLayout(bool negative, const ShownDigits& d, int x, int precision, char mark)
{
    if (d.Empty())
        return "0";
    ShortText text;
    if (negative)
        text.Append('-');
    if (x > precision || x < -3) {
        text.Append(d.At(0));
        if (d.Size() > 1) {
            text.Append(mark);
            text.Append(d.From(1));
        }
        text.Append('E');
        text.AppendDecimal(x - 1);
    } else if (x > 0) {
        // At supplies the zeros that D no longer holds: 1200 is D 12 with x = 4.
        for (int i = 0; i < x; ++i)
            text.Append(d.At(i));
        if (d.Size() > x) {
            text.Append(mark);
            text.Append(d.From(x));
        }
    } else {
        text.Append('0');
        text.Append(mark);
        text.Append(static_cast<std::size_t>(-x), '0');
        text.Append(d.From(0));
    }
    return text.ToString();
}

std::string ScientificLayout(bool negative, const ShownDigits& d, int x, int precision, int digits, char mark)
{
    ShortText text;
    if (negative)
        text.Append('-');
    text.Append(d.At(0));
    text.Append(mark);
    for (int i = 1; i < precision; ++i)
        text.Append(d.At(i));
    // Zero has no digits and x = 0, so x - 1 would wrongly show an exponent of -1.
    const int exponent = d.Empty() ? 0 : x - 1;
    text.Append('E');
    text.Append(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int magnitudeDigits = magnitude >= 1000 ? 4 : magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
    // The width is a minimum, so a longer exponent is never cut: with digits = 2, 58.44 at
    // precision 4 ends in "E+01", and an exponent of 120 keeps its three digits.
    const int width = digits >= 4 ? 0 : digits;
    if (magnitudeDigits < width)
        text.Append(static_cast<std::size_t>(width - magnitudeDigits), '0');
    text.AppendDecimal(magnitude);
    return text.ToString();
}

std::string FixedLayout(bool negative, const ShownDigits& d, int x, int digits, char mark)
{
    ShortText text;
    if (negative)
        text.Append('-');
    if (x <= 0)
        text.Append('0');
    for (int i = 0; i < x; ++i)
        text.Append(d.At(i));
    if (digits > 0) {
        text.Append(mark);
        // Starts at a negative index for small values, where At gives the zeros after the mark:
        // 0.05 with three decimals has x = -1 and reads '0', '5', '0'.
        for (int i = 0; i < digits; ++i)
            text.Append(d.At(x + i));
    }
    return text.ToString();
}

} // namespace

std::int32_t TextToInteger(std::string_view text)
{
    std::string_view rest = text;
    // Only spaces are skipped, and only in front; a tab or a trailing space makes the parse fail.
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

Extended TextToReal(std::string_view text, char mark)
{
    const std::optional<detail::DecimalText> number = detail::ReadDecimalText(text, mark);
    if (!number)
        ThrowNotReal(text);
    const std::optional<Extended> magnitude = detail::DecimalToExtended(*number);
    if (!magnitude)
        ThrowNotReal(text);
    // "-0" reads as a negative zero
    return Extended::FromFields(number->negative, magnitude->BiasedExponent(), magnitude->Significand());
}

Extended TextToReal(std::string_view text)
{
    return TextToReal(text, DecimalMark());
}

std::string RealToText(Extended value, FloatStyle style, int precision, int digits, char mark)
{
    const int p = std::clamp(precision, 2, 18);
    digits = std::clamp(digits, 0, 18);
    if (value.BiasedExponent() == Extended::kMaxBiasedExponent) {
        // The shift drops the explicit integer bit; any fraction bit left means NaN, none means
        // infinity.
        if ((value.Significand() << 1) != 0)
            return "NAN";
        return value.Negative() ? "-INF" : "INF";
    }

    // D, the digits to show (none for zero), and X, the decimal exponent.
    ShownDigits d;
    int x = 0;
    if (value.Significand() != 0) {
        const detail::DecimalDigits exact = detail::ExactDecimalDigits(value);
        x = exact.exponent;
        // Fixed keeps the digits up to its last decimal: 249.68 with one decimal has x = 3, so n =
        // 4 and D becomes 2497. The cap at p below can leave fewer, and the layout then pads with
        // zeros: 1234.5678 with precision 6 and three decimals gives "1234.570".
        const int n = style == FloatStyle::Fixed ? x + digits : p;
        if (n < 0)
            x = 0; // too small for the decimals of Fixed: shown as zero
        else
            d = ShownDigits(exact.digits, std::min(n, p), x);
    }
    // A value rounded away to zero loses its sign, so -0.0004 with two decimals shows "0.00".
    const bool negative = value.Negative() && !d.Empty();

    // Must follow the rounding, as a carry can raise x: 999999.9 with p = 6 goes from x = 6 to 7
    // and is shown as "1E6".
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

std::string RealToText(Extended value, FloatStyle style, int precision, int digits)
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
