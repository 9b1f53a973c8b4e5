// RealToText on any value, style, precision and digits drawn from the input:
//   byte 0: bits 0-1 the style (0 and 3 General, 1 Fixed, 2 Scientific),
//           bit 2 "," as the decimal mark instead of ".",
//           bit 3 an 80-bit value instead of a double;
//   byte 1: the precision, signed; byte 2: the digits, taken modulo 19;
//   then the value's bytes, little-endian (8 for a double, 10 for an 80-bit
//   value, made canonical); missing bytes are zero.
// Checks the layout of each style, that every finite text reads back with
// TextToReal to a value as near as the precision allows, that General and
// Scientific with precision 18 give back the same double, and that writing
// raises none of the floating-point exceptions the program traps (with glibc,
// which can switch the traps on, they must not fire either).
#include <algorithm>
#include <array>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "core/number_text.h"
#include "fuzz/fuzz_support.h"

using namespace dosivane;
using fuzz::Check;

namespace {

struct Request {
    Extended value;
    bool fromDouble = true;
    FloatStyle style = FloatStyle::General;
    int precision = 0;
    int digits = 0;
    char mark = '.';
};

Request Decode(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t bytes[13] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    Request request;
    const int styleBits = bytes[0] & 3;
    request.style = styleBits == 1 ? FloatStyle::Fixed : styleBits == 2 ? FloatStyle::Scientific : FloatStyle::General;
    request.mark = (bytes[0] & 4) != 0 ? ',' : '.';
    request.fromDouble = (bytes[0] & 8) == 0;
    request.precision = static_cast<std::int8_t>(bytes[1]);
    request.digits = bytes[2] % 19;
    if (request.fromDouble) {
        double value = 0;
        std::memcpy(&value, bytes + 3, sizeof value);
        request.value = Extended::FromDouble(value);
    } else {
        // The integer bit of a canonical 80-bit value is set exactly when the
        // exponent is not zero; other encodings never come out of arithmetic.
        const bool exponentIsZero = bytes[11] == 0 && (bytes[12] & 0x7f) == 0;
        bytes[10] = static_cast<std::uint8_t>(exponentIsZero ? bytes[10] & 0x7f : bytes[10] | 0x80);
        Extended::Bytes layout{};
        std::memcpy(layout.data(), bytes + 3, layout.size());
        request.value = Extended::FromBytes(layout);
    }
    return request;
}

int Clamp(int precision)
{
    return std::clamp(precision, 2, 18);
}

// Below zero: negative and not a zero (the values are canonical).
bool BelowZero(Extended value)
{
    return value.Negative() && !value.IsZero();
}

Extended Magnitude(Extended value)
{
    return Extended::FromFields(false, value.BiasedExponent(), value.Significand());
}

Extended Negated(Extended value)
{
    return Extended::FromFields(!value.Negative(), value.BiasedExponent(), value.Significand());
}

// |a| <= |b| for finite canonical values: the biased exponent, then the
// significand, order the magnitudes, subnormals and zeros included.
bool MagnitudeAtMost(Extended a, Extended b)
{
    if (a.BiasedExponent() != b.BiasedExponent())
        return a.BiasedExponent() < b.BiasedExponent();
    return a.Significand() <= b.Significand();
}

// 10^-n for n in 0..18 as doubles, as near as a double gets: the bounds they
// make are far looser than a double's rounding.
constexpr std::array<double, 19> kNegativePowersOf10 = {
    1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,
    1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18,
};

Extended PowerOf10(int negativeExponent)
{
    return Extended::FromDouble(kNegativePowersOf10[static_cast<std::size_t>(negativeExponent)]);
}

bool SameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Replaced(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The exponent form: "E", a sign ("-" only, unless `withPlus`), decimal digits.
void CheckExponent(std::string_view exponent, bool withPlus, std::size_t minimumWidth, std::string_view text)
{
    Check(!exponent.empty() && exponent.front() == 'E', "the exponent starts with E", text);
    exponent.remove_prefix(1);
    if (!exponent.empty() && (exponent.front() == '-' || (withPlus && exponent.front() == '+'))) {
        exponent.remove_prefix(1);
    } else {
        Check(!withPlus, "the Scientific exponent always has a sign", text);
    }
    Check(AllDigits(exponent), "the exponent is decimal digits", text);
    const std::size_t width = std::max<std::size_t>(minimumWidth, 1);
    Check(exponent.size() >= width, "the exponent has its smallest number of digits", text);
    Check(exponent.size() == width || exponent.front() != '0', "the exponent has no extra leading zeros", text);
}

void CheckLayout(const Request& request, const std::string& text)
{
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '-') {
        rest.remove_prefix(1);
        Check(BelowZero(request.value), "only a negative value is written with a sign", text);
    }
    const auto e = rest.find('E');
    const std::string_view mantissa = rest.substr(0, e);
    const auto markAt = mantissa.find(request.mark);
    const std::string_view integerPart = mantissa.substr(0, markAt);
    const std::string_view fraction =
        markAt == std::string_view::npos ? std::string_view() : mantissa.substr(markAt + 1);
    Check(AllDigits(integerPart), "the integer part is digits", text);
    Check(markAt == std::string_view::npos || AllDigits(fraction), "the decimals are digits", text);
    const int precision = Clamp(request.precision);

    if (request.style == FloatStyle::Scientific) {
        Check((text.front() == '-') == BelowZero(request.value), "a negative value is written with a sign", text);
        Check(integerPart.size() == 1 && fraction.size() == static_cast<std::size_t>(precision - 1),
              "Scientific writes exactly precision digits", text);
        Check(e != std::string_view::npos, "Scientific writes an exponent", text);
        CheckExponent(rest.substr(e), true, request.digits <= 3 ? static_cast<std::size_t>(request.digits) : 0,
                      text);
        return;
    }
    const bool exponentForm = e != std::string_view::npos;
    if (request.style == FloatStyle::Fixed && !exponentForm) {
        Check(request.digits == 0 ? markAt == std::string_view::npos
                                  : fraction.size() == static_cast<std::size_t>(request.digits),
              "Fixed writes exactly digits decimals", text);
        Check(integerPart.size() == 1 || integerPart.front() != '0', "Fixed writes no leading zeros", text);
        return;
    }
    // General, or Fixed turned into General.
    Check((text.front() == '-') == BelowZero(request.value), "a negative value is written with a sign", text);
    Check(markAt == std::string_view::npos || (!fraction.empty() && fraction.back() != '0'),
          "General writes no trailing zeros", text);
    if (exponentForm) {
        Check(integerPart.size() == 1 && integerPart != "0", "the exponent form has one leading digit", text);
        Check(1 + fraction.size() <= static_cast<std::size_t>(precision), "General writes at most precision digits",
              text);
        CheckExponent(rest.substr(e), false, 1, text);
    } else {
        Check(integerPart.size() == 1 || integerPart.front() != '0', "General writes no leading zeros", text);
    }
}

void CheckReadsBack(const Request& request, const std::string& text)
{
    Extended back;
    try {
        back = TextToReal(text, request.mark);
    } catch (const ConversionError&) {
        fuzz::Fail("every finite text reads back", text);
    }
    const Extended value = request.value;
    if (value.BiasedExponent() == 0) {
        return; // subnormal: the digits written carry less than the precision
    }
    // |back - value| <= |value| × 10^(1 - precision), plus 10^-digits for
    // Fixed decimals, in the 80-bit arithmetic: twice what rounding the text
    // can lose, and the difference is exact while the two are that close.
    Extended bound = Magnitude(value) * PowerOf10(Clamp(request.precision) - 1);
    if (request.style == FloatStyle::Fixed && text.find('E') == std::string::npos) {
        bound = bound + PowerOf10(request.digits);
    }
    Check(MagnitudeAtMost(back + Negated(value), bound), "the text reads back to a value as near as the precision allows",
          text);
}

void CheckRoundTrip(double value, FloatStyle style, char mark)
{
    const std::string text = RealToText(Extended::FromDouble(value), style, 18, 0, mark);
    const double back = ToDouble(TextToReal(text, mark));
    Check(value == 0 ? back == 0 : SameDouble(back, value), "precision 18 gives back the same double", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Request request = Decode(data, size);
    const Extended value = request.value;
    const std::string text = RealToText(value, request.style, request.precision, request.digits, request.mark);

    SetDecimalMark(request.mark);
    Check(RealToText(value, request.style, request.precision, request.digits) == text,
          "the process-mark overload writes the same", text);
    Check(RealToText(value, request.style, Clamp(request.precision), request.digits, request.mark) == text,
          "the precision is limited to 2..18", text);
    const char otherMark = request.mark == '.' ? ',' : '.';
    Check(RealToText(value, request.style, request.precision, request.digits, otherMark) ==
              Replaced(text, request.mark, otherMark),
          "the mark is the only difference between the marks", text);

    // The program runs with invalid operation, division by zero and overflow
    // trapping; writing any value must raise none of them.
    constexpr int trapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
    feenableexcept(trapped); // where the processor can trap at all
#endif
    const std::string underTraps = RealToText(value, request.style, request.precision, request.digits, request.mark);
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    Check(std::fetestexcept(trapped) == 0, "writing raises no floating-point exception", text);
    Check(underTraps == text, "the traps change nothing", text);

    if (value.IsNaN()) {
        Check(text == "NAN", "not-a-number is NAN", text);
        return 0;
    }
    if (value.IsInfinite()) {
        Check(text == (value.Negative() ? "-INF" : "INF"), "infinity is INF", text);
        return 0;
    }
    CheckLayout(request, text);
    // From 2^16383 up, within a factor of two of the largest 80-bit value,
    // the written digits can round beyond it.
    if (value.BiasedExponent() < Extended::kMaxBiasedExponent - 1) {
        CheckReadsBack(request, text);
    }

    if (request.fromDouble) {
        const double stored = ToDouble(value);
        CheckRoundTrip(stored, FloatStyle::General, request.mark);
        CheckRoundTrip(stored, FloatStyle::Scientific, request.mark);
    }
    return 0;
}
