// Number text conversion: every number the program reads from a field or shows
// in a field or a log line goes through these four functions.
//
// Texts are byte strings; only the ASCII characters named below mean anything,
// any other byte makes a parse fail. The decimal separator is one character,
// the same for reading and writing. The overloads without a `mark` argument use
// the process-wide mark (DecimalMark()); the ones with it are pure functions.
//
// Real values are 80-bit extended values (64-bit significand, core/extended.h).
// None of these functions reads the C library's locale or uses the
// floating-point unit, so the results are the same whatever locale the
// process has set, on every processor.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/extended.h"

namespace dosivane {

// Raised when a text is not a number; the message names the text unchanged:
// "'<text>' is not a valid integer value" or
// "'<text>' is not a valid floating point value".
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FloatStyle { General, Fixed, Scientific };

// Reads a signed 32-bit integer: leading spaces, then either an optional sign
// and decimal digits, or a hexadecimal form ("$", "x", "X", "0x", "0X" and at
// most 8 significant hex digits, taken as two's complement). Nothing may follow.
// Throws ConversionError for anything else or a value out of range.
std::int32_t TextToInteger(std::string_view text);

// Shortest decimal form, "-" in front of a negative value. Never throws.
std::string IntegerToText(std::int32_t value);

// Reads a real: spaces, optional sign, digits with an optional `mark` and
// fraction digits (at least one digit or the mark), an optional exponent
// ("E"/"e", optional sign, digits taken while their value is below 500),
// spaces. Returns the 80-bit value nearest to the exact decimal value, ties to
// even; values below the 80-bit range become subnormal or zero. Throws
// ConversionError when the syntax is wrong, or when the digits alone or the
// whole value round beyond the largest finite 80-bit value. The arithmetic is
// exact integer arithmetic: the floating-point environment is neither read nor
// changed, and no floating-point exception can arise.
Extended TextToReal(std::string_view text, char mark);
Extended TextToReal(std::string_view text);

// Writes `value` in `style`. `precision` (limited to 2..18) is the number of
// significant digits; `digits` (limited to 0..18) is the number of decimals for
// Fixed and the smallest number of exponent digits for Scientific (4 or more
// counts as 0).
// The 18 significant digits the styles round from are exact (ties to even);
// the styles then round half away from zero on those digits. Never throws.
std::string RealToText(Extended value, FloatStyle style, int precision, int digits, char mark);
std::string RealToText(Extended value, FloatStyle style, int precision, int digits);

// The decimal separator in force for the whole process ("." until loaded).
char DecimalMark();
void SetDecimalMark(char mark);

// Sets the decimal mark from the user's regional settings: the decimal symbol
// when it is exactly one byte, "." when it cannot be read or is longer.
// On Windows the first call reads the locale of the thread as the program
// started, later calls (after a settings change) the user's current settings.
// On Linux the symbol is that of the locale named by LC_ALL, LC_NUMERIC or LANG
// (the first one set and not empty); the process locale is left unchanged.
void LoadDecimalMark();

// The rule LoadDecimalMark applies to the symbol it reads.
char DecimalMarkFromSymbol(std::string_view symbol);

} // namespace dosivane
