// TextToReal on any text, with "." or "," as the decimal mark (first line of
// the input; the rest is the text). Checked against a plain reading of its
// syntax and against MPFR for the value: correctly rounded where the result
// must be exact, within a small relative error elsewhere, and failing exactly
// beyond the 80-bit range. Also checks the failure message, CheckRealText,
// the process-mark overload, blanks at both ends, and that the caller's
// floating-point settings neither change the result nor are changed.
#include <cfenv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#define MPFR_USE_INTMAX_T 1 // the functions on 64-bit integers, for the significands
#include <mpfr.h>

#include "core/extended.h"
#include "core/number_text.h"
#include "core/solution.h"
#include "fuzz/fuzz_support.h"

using namespace dosivane;
using fuzz::Check;

namespace {

struct DecimalReading {
    std::string digits;    // N: every digit before and after the mark, leading zeros removed
    long long exponent = 0; // k: the written exponent minus the number of fraction digits
    bool negative = false;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<DecimalReading> ReadSyntax(std::string_view text, char mark)
{
    DecimalReading reading;
    std::size_t i = 0;
    const auto at = [&](char c) { return i < text.size() && text[i] == c; };
    while (at(' ')) {
        ++i;
    }
    if (at('+') || at('-')) {
        reading.negative = at('-');
        ++i;
    }
    std::string all;
    bool tookSomething = false;
    while (i < text.size() && IsDigit(text[i])) {
        all += text[i++];
        tookSomething = true;
    }
    if (at(mark)) {
        ++i;
        tookSomething = true;
        while (i < text.size() && IsDigit(text[i])) {
            all += text[i++];
            --reading.exponent;
        }
    }
    if (!tookSomething) {
        return std::nullopt;
    }
    if (at('E') || at('e')) {
        ++i;
        bool negativeExponent = false;
        if (at('+') || at('-')) {
            negativeExponent = at('-');
            ++i;
        }
        long long written = 0;
        while (written < 500 && i < text.size() && IsDigit(text[i])) {
            written = written * 10 + (text[i++] - '0');
        }
        reading.exponent += negativeExponent ? -written : written;
    }
    while (at(' ')) {
        ++i;
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    const auto first = all.find_first_not_of('0');
    reading.digits = first == std::string::npos ? std::string() : all.substr(first);
    return reading;
}

// The magnitude of a finite 80-bit value exactly, in an MPFR number of at
// least 64 bits: significand × 2^unit.
void SetMagnitude(mpfr_t to, Extended value)
{
    mpfr_set_uj_2exp(to, value.Significand(), value.UnitExponent(), MPFR_RNDN);
}

// The largest finite 80-bit value.
constexpr Extended kLargest = Extended::FromFields(false, 0x7FFE, ~std::uint64_t{0});
// The binary exponent of the smallest normal 80-bit value, 2^-16382.
constexpr long kMinNormalExponent = 1 - Extended::kBias;

// N x 10^k (or N alone) in MPFR at `precision` bits, rounded to nearest.
class Exact {
public:
    Exact(const std::string& digits, long long exponent, mpfr_prec_t precision)
    {
        mpfr_init2(value_, precision);
        const std::string text = (digits.empty() ? "0" : digits) + "e" + std::to_string(exponent);
        mpfr_set_str(value_, text.c_str(), 10, MPFR_RNDN);
    }
    ~Exact() { mpfr_clear(value_); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;

    // -1, 0 or 1 as the value is below, at or above `bound` times (1 + slack).
    int CompareWith(Extended bound, double slack) const
    {
        mpfr_t limit;
        mpfr_init2(limit, 128);
        SetMagnitude(limit, bound);
        mpfr_mul_d(limit, limit, 1.0 + slack, MPFR_RNDN);
        const int order = mpfr_cmp(value_, limit);
        mpfr_clear(limit);
        return order;
    }
    // Whether the value is exactly `magnitude`.
    bool Equals(Extended magnitude) const
    {
        mpfr_t other;
        mpfr_init2(other, 64);
        SetMagnitude(other, magnitude);
        const bool equal = mpfr_equal_p(value_, other) != 0;
        mpfr_clear(other);
        return equal;
    }
    // Whether |magnitude - value| <= max(value, 2^-16382) × slack, for a
    // value of 64 bits or more.
    bool Near(Extended magnitude, double slack) const
    {
        mpfr_t difference;
        mpfr_t tolerance;
        mpfr_init2(difference, mpfr_get_prec(value_));
        mpfr_init2(tolerance, 64);
        SetMagnitude(difference, magnitude);
        mpfr_sub(difference, difference, value_, MPFR_RNDN);
        mpfr_abs(difference, difference, MPFR_RNDN);
        // Below the normal range the spacing of the values no longer shrinks.
        mpfr_set_ui_2exp(tolerance, 1, kMinNormalExponent, MPFR_RNDN);
        mpfr_max(tolerance, tolerance, value_, MPFR_RNDN);
        mpfr_mul_d(tolerance, tolerance, slack, MPFR_RNDN);
        const bool near = mpfr_lessequal_p(difference, tolerance) != 0;
        mpfr_clear(tolerance);
        mpfr_clear(difference);
        return near;
    }

private:
    mpfr_t value_;
};

// Slack of the overflow boundary and of the value where the result may be a
// few units off in the last place: far coarser than any rounding difference,
// far finer than any misread digit or exponent.
constexpr double Slack = 0x1p-48;

void CheckValue(const DecimalReading& reading, Extended value, std::string_view text)
{
    Check(value.Negative() == reading.negative, "the sign of the result is the written sign", text);
    const bool exactRange = reading.digits.size() <= 19 && reading.exponent >= -27 && reading.exponent <= 27;
    if (exactRange) {
        // Normal values: MPFR's 64-bit rounding is the 80-bit one.
        const Exact expected(reading.digits, reading.exponent, 64);
        Check(expected.Equals(value), "TextToReal rounds to the nearest 80-bit value", text);
        return;
    }
    const Exact expected(reading.digits, reading.exponent, 256);
    Check(expected.Near(value, Slack), "TextToReal is within a few units", text);
}

std::optional<Extended> TryRead(std::string_view text, char mark)
{
    try {
        return TextToReal(text, mark);
    } catch (const ConversionError& error) {
        Check(fuzz::HasMessage(error, "'" + std::string(text) + "' is not a valid floating point value"),
              "the failure names the whole text", error.what());
        return std::nullopt;
    }
}

void CheckValueOrFailure(std::string_view text, char mark, const std::optional<Extended>& result)
{
    const auto reading = ReadSyntax(text, mark);
    if (!reading) {
        Check(!result, "TextToReal accepts only the real syntax", text);
        return;
    }
    const Exact digitsAlone(reading->digits, 0, 256);
    const Exact whole(reading->digits, reading->exponent, 256);
    const int digitsOrder = digitsAlone.CompareWith(kLargest, Slack);
    const int wholeOrder = whole.CompareWith(kLargest, Slack);
    if (digitsOrder > 0 || wholeOrder > 0) {
        Check(!result, "TextToReal fails beyond the 80-bit range", text);
        return;
    }
    const bool nearTheBoundary =
        digitsAlone.CompareWith(kLargest, -Slack) >= 0 || whole.CompareWith(kLargest, -Slack) >= 0;
    if (!result) {
        Check(nearTheBoundary, "TextToReal accepts every real of the syntax within range", text);
        return;
    }
    Check(result->BiasedExponent() != Extended::kMaxBiasedExponent, "TextToReal returns a finite value", text);
    // The integer bit is set exactly when the exponent is not zero, as in
    // every result of the arithmetic.
    Check((result->Significand() >> 63 != 0) == (result->BiasedExponent() != 0),
          "TextToReal returns a canonical encoding", text);
    if (!nearTheBoundary) {
        CheckValue(*reading, *result, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto fields = fuzz::SplitFields(fuzz::AsText(data, size), 2);
    const char mark = fuzz::MarkFromField(fields[0]);
    const std::string& text = fields[1];

    const auto result = TryRead(text, mark);
    CheckValueOrFailure(text, mark, result);

    SetDecimalMark(mark);
    const auto withProcessMark = TryRead(text, mark);
    Check(withProcessMark == result,
          "the process-mark overload reads the same", text);
    const CheckOutcome outcome = CheckRealText(text);
    Check((outcome == CheckOutcome::Empty) == text.empty(), "CheckRealText says Empty for the empty text only",
          text);
    Check((outcome == CheckOutcome::Valid) == result.has_value(),
          "CheckRealText is Valid exactly when TextToReal succeeds", text);

    const auto padded = TryRead("  " + text + "  ", mark);
    Check(padded == result,
          "blanks at both ends change nothing", text);

    // The caller's settings: rounding upward and, with glibc where the
    // processor can trap, the program's traps on.
    constexpr int trapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    std::fesetround(FE_UPWARD);
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
    feenableexcept(trapped);
    const int trapsBefore = fegetexcept();
#endif
    const auto underOtherSettings = TryRead(text, mark);
    const int rounding = std::fegetround();
    const int raised = std::fetestexcept(trapped);
#if defined(__GLIBC__)
    const int traps = fegetexcept();
    fedisableexcept(FE_ALL_EXCEPT);
    Check(traps == trapsBefore, "TextToReal leaves the caller's traps as they were", text);
#endif
    std::fesetround(FE_TONEAREST);
    Check(rounding == FE_UPWARD, "TextToReal leaves the caller's rounding as it was", text);
    Check(raised == 0, "TextToReal raises no floating-point exception", text);
    Check(underOtherSettings == result, "TextToReal does not depend on the caller's floating-point settings", text);
    return 0;
}
