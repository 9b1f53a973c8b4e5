// The web page's calculator: the value of an arithmetic expression as the
// pupil types it, computed with the core's 80-bit arithmetic and shown as
// the program shows its results.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace dosivane {

// The failure of EvaluateExpression: its message is French, for the pupil.
class ExpressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of a calculator expression, UTF-8 text as the page's field
// holds it, shown as the page shows a result.
//
// Accepts numbers, the operators + and − (or "-"), × (or "*") and ÷ (or
// "/"), unary minus and plus, and parentheses nested at most 32 deep. × and
// ÷ come before + and −, and operators of the same rank apply from left to
// right. A number is digits with an optional `decimalMark` and fraction
// digits, at least one digit in all, then an optional exponent: "E" or "e",
// an optional sign ("+", "-" or the keypad's "−") and at least one digit, as
// many as typed: 1E200, 2,5E−3 with ",". Spaces may separate tokens, and
// end a number: the space, the tab and every other Unicode space separator
// (U+00A0, U+1680, U+2000 to U+200A, U+202F, U+205F, U+3000), so "1 000"
// is two numbers.
//
// Each number is read as TextToReal reads it, its exponent's length aside:
// the nearest 80-bit value, ties to even, zero or subnormal below the range.
// Each operation is one Extended operation rounded once to the 64-bit
// significand, a − b being a + (−b). The final value is rounded to the
// nearest double, as every value the program shows, and written by
// RealToText in style General with 15 significant digits and `decimalMark`:
// 1 ÷ 3 gives "0.333333333333333". A result too small for a double becomes
// 0 or a subnormal value, without failure.
//
// Throws ExpressionError, and nothing else. The whole expression is read
// before anything is computed, so a syntax error is reported before any
// failure of a value: the first syntax error in reading order, otherwise
// the first failing number or operation in the order of evaluation
// ("1 ÷ 0 +" is incomplete, not a division by zero). The messages, where T
// is a token and N a number as typed:
// - syntax: "Expression vide", "Expression incomplète", "Parenthèse
//   fermante manquante", "Parenthèse ouvrante manquante", "Trop de
//   parenthèses imbriquées", "Opérateur manquant avant « T »", "Nombre
//   manquant avant « T »";
// - "Caractère inconnu : « √ » (U+221A)" for a character that starts no
//   token, named by its code point alone when it shows nothing by itself
//   or changes how the text around it shows (a control, format or other
//   default-ignorable character, a line or paragraph separator, a
//   private-use character, a noncharacter): "Caractère inconnu : U+200B";
//   a byte outside well-formed UTF-8 is named in hexadecimal: "Caractère
//   inconnu : octet 0xFF (UTF-8 invalide)";
// - "Nombre illisible : « N »" for a number without a digit before its
//   exponent or with anything out of place, followed by ", le séparateur
//   décimal est « , »" (the page's mark) when N holds the other mark;
// - "Exposant incomplet : « N »" for an exponent without a digit, N running
//   from the number's start to the exponent's letter and sign: "1E+";
// - values: "Nombre trop grand : « N »" for a number beyond the 80-bit
//   range (or whose digits alone are, as TextToReal refuses them), whatever
//   the number of its exponent's digits; "Division par zéro" (0 ÷ 0
//   included); "Résultat trop grand" for an intermediate value beyond the
//   80-bit range or a result beyond the double's.
// A quoted T or N of more than 30 characters shows its first 20 characters,
// "…" and its last 9. With "." or "," as `decimalMark`, no message holds a
// control character or broken UTF-8.
std::string EvaluateExpression(std::string_view expression, char decimalMark);

} // namespace dosivane
