/*
 * Runs EvaluateExpression on tables of expressions and compares the exact text of the result or of
 * the French refusal. Results are compared directly, while refusals go through FailureOf, which
 * turns the exception into its message and an unexpected success into a text that matches no row.
 * The tests share no state and can run in any order. Within a table a mismatch does not stop the
 * loop, and the trace tells which row it came from. The longest inputs, up to about two million
 * characters, check that size alone neither floods a message nor exhausts the stack.
 */
#include "core/calculator.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace dosivane {
namespace {

struct ResultCase {
    std::string_view expression;
    char mark;
    std::string_view text;
};

// The views own nothing, so a row must refer to a literal or to a string that outlives the table.
struct FailureCase {
    std::string_view expression;
    char mark;
    std::string_view message;
};

// The failure's message, or what was shown instead.
std::string FailureOf(std::string_view expression, char mark)
{
    // Only ExpressionError is turned into text; an exception of another type leaves the function
    // and fails the test.
    try {
        return "no failure, but " + EvaluateExpression(expression, mark);
    } catch (const ExpressionError& failure) {
        return failure.what();
    }
}

// The row 1.00000000000000001 − 1 shows the 80-bit spacing. Just above 1 the values are 2^-63
// apart, about 1.0842E-19, so the decimal is rounded to 92 steps, and 92 × 2^-63 is the
// 9.97465998686664E-18 expected. Doubles there are 2^-52 apart, about 2.2E-16, and would give 0.
TEST(CalculatorTest, ShowsTheValueWith15DigitsInThePagesMark)
{
    const ResultCase rows[] = {
        {"0.01 × 1 × 249.7", '.', "2.497"},
        {"0,01 × 1 × 249,7", ',', "2,497"},
        {"1 ÷ 3", '.', "0.333333333333333"},
        {"1 ÷ 3", ',', "0,333333333333333"},
        {"(2 + 3) × 4", '.', "20"},
        // × and ÷ before + and −, each rank from left to right.
        {"2 + 3 × 4", '.', "14"},
        {"10 − 4 − 3", '.', "3"},
        {"8 ÷ 4 ÷ 2", '.', "1"},
        {"((1 + 2) × (3 − 4)) ÷ 5", '.', "-0.6"},
        // Unary signs, as many as typed.
        {"−2 × −3", '.', "6"},
        {"2 − − 3", '.', "5"},
        {"+4", '.', "4"},
        {"5 − 5", '.', "0"},
        {"−0", '.', "0"},
        // The ASCII operators, with and without spaces.
        {"6/4-1*2+3", '.', "2.5"},
        {"   6 /4 -  1* 2+ 3   ", '.', "2.5"},
        // Exponents, their sign the page's minus or the ASCII one.
        {"2,5E−3 × 2", ',', "0,005"},
        {"1e+3*2", '.', "2000"},
        // Read in 80 bits: the 17th decimal survives, where a double drops it.
        {"1.00000000000000001 − 1", '.', "9.97465998686664E-18"},
        // An intermediate value beyond the double's range, in the 80-bit one.
        {"1E200 × 1E200 ÷ 1E300", '.', "1E100"},
        // Too small for a double: zero, without failure.
        {"1E-400", '.', "0"},
        // An exponent of any length: below the 80-bit range, zero too.
        {"1E-4999", '.', "0"},
        {"1E-99999999999", '.', "0"},
        {"0E99999999999999999999", '.', "0"},
        {"1E0000000000000000000003", '.', "1000"},
    };
    for (const ResultCase& row : rows) {
        SCOPED_TRACE(std::string(row.expression) + " with " + row.mark);
        // Equality of the whole text also fixes the signs: a negative result starts with the ASCII
        // hyphen even where the expression used the page's minus, and −0 shows none.
        EXPECT_EQ(EvaluateExpression(row.expression, row.mark), row.text);
    }
}

TEST(CalculatorTest, RefusesWithAFrenchMessage)
{
    // Two limits give two messages. 1E400 can be read in 80 bits, whose range ends near 1.19E4932,
    // but the result does not fit a double, so the result is too large. 1E4999 cannot be read at
    // all, so the number itself is named.
    const FailureCase rows[] = {
        {"1E200 × 1E200", '.', "Résultat trop grand"},
        {"1E400", '.', "Résultat trop grand"},
        {"1E4000 × 1E4000 ÷ 1E4000", '.', "Résultat trop grand"},
        {"1 ÷ 0", '.', "Division par zéro"},
        {"0 ÷ 0", '.', "Division par zéro"},
        {"1 / (2 − 2)", '.', "Division par zéro"},
        {"1E4999", '.', "Nombre trop grand : « 1E4999 »"},
        {"1E5000", '.', "Nombre trop grand : « 1E5000 »"},
        {"1E99999999999999999999", '.', "Nombre trop grand : « 1E99999999999999999999 »"},
        {"2 + 1.2.3", '.', "Nombre illisible : « 1.2.3 »"},
        {"1,5 + 1", '.', "Nombre illisible : « 1,5 », le séparateur décimal est « . »"},
        {"1.5 + 1", ',', "Nombre illisible : « 1.5 », le séparateur décimal est « , »"},
        {"", '.', "Expression vide"},
        {"   ", '.', "Expression vide"},
        {"2 +", '.', "Expression incomplète"},
        {"−", '.', "Expression incomplète"},
        {"(2 + 3", '.', "Parenthèse fermante manquante"},
        {"2 + 3)", '.', "Parenthèse ouvrante manquante"},
        {"2 3", '.', "Opérateur manquant avant « 3 »"},
        {"(2 3)", '.', "Opérateur manquant avant « 3 »"},
        {"2(3)", '.', "Opérateur manquant avant « ( »"},
        {"2 × × 3", '.', "Nombre manquant avant « × »"},
        {"()", '.', "Nombre manquant avant « ) »"},
        {"2x3", '.', "Caractère inconnu : « x » (U+0078)"},
        {"√4", '.', "Caractère inconnu : « √ » (U+221A)"},
    };
    for (const FailureCase& row : rows) {
        SCOPED_TRACE(std::string(row.expression) + " with " + row.mark);
        EXPECT_EQ(FailureOf(row.expression, row.mark), row.message);
    }
}

// The table holds the tab and the 17 characters of the Unicode space separator category. Line
// breaks such as U+000A, U+0085 and U+2028 are outside it, and the next test expects them to be
// refused.
TEST(CalculatorTest, SeparatesTokensWithTheTabAndEveryUnicodeSpace)
{
    struct Space {
        std::string_view name;
        std::string_view text;
    };
    const Space spaces[] = {
        {"U+0020", " "},       {"U+0009", "\t"},      {"U+00A0", "\u00A0"}, {"U+1680", "\u1680"},
        {"U+2000", "\u2000"}, {"U+2001", "\u2001"}, {"U+2002", "\u2002"}, {"U+2003", "\u2003"},
        {"U+2004", "\u2004"}, {"U+2005", "\u2005"}, {"U+2006", "\u2006"}, {"U+2007", "\u2007"},
        {"U+2008", "\u2008"}, {"U+2009", "\u2009"}, {"U+200A", "\u200A"}, {"U+202F", "\u202F"},
        {"U+205F", "\u205F"}, {"U+3000", "\u3000"},
    };
    for (const Space& space : spaces) {
        SCOPED_TRACE(space.name);
        const std::string s(space.text);
        // Puts the space at both ends, between the tokens and twice in a row after the plus sign.
        EXPECT_EQ(EvaluateExpression(s + "1" + s + "+" + s + s + "2,5" + s, ','), "3,5");
        // A space between digits, as in 1 000, separates two numbers.
        EXPECT_EQ(FailureOf("1" + s + "000", '.'), "Opérateur manquant avant « 000 »");
    }
}

TEST(CalculatorTest, NamesARefusedCharacterByItsCodePoint)
{
    // The row with the NUL gives its length, 5, because a view made from the literal alone would
    // stop before that character. In the invalid rows only the first byte is named: C0 A0 would
    // decode to the space U+0020 in an overlong form, and ED A0 80 to the surrogate U+D800, so
    // neither may pass as a character.
    const FailureCase rows[] = {
        {"7 % 2", '.', "Caractère inconnu : « % » (U+0025)"},
        {"2 × π", '.', "Caractère inconnu : « π » (U+03C0)"},
        {"1 + 😀", '.', "Caractère inconnu : « 😀 » (U+1F600)"},
        // Characters that show nothing, or change how the text around them
        // shows, by their code point alone.
        {"1\n+ 2", '.', "Caractère inconnu : U+000A"},
        {{"1 + \0", 5}, '.', "Caractère inconnu : U+0000"},
        {"1 + \x7F", '.', "Caractère inconnu : U+007F"},
        {"1 + \u0085", '.', "Caractère inconnu : U+0085"},
        {"1\u00AD000", '.', "Caractère inconnu : U+00AD"},
        {"1\u200B000", '.', "Caractère inconnu : U+200B"},
        {"1 + \u2028", '.', "Caractère inconnu : U+2028"},
        {"\u202E1 + 2", '.', "Caractère inconnu : U+202E"},
        {"1\u2060", '.', "Caractère inconnu : U+2060"},
        {"\uFEFF1 + 2", '.', "Caractère inconnu : U+FEFF"},
        {"1 + \uE000", '.', "Caractère inconnu : U+E000"},
        {"1 + \uFFFF", '.', "Caractère inconnu : U+FFFF"},
        {"1 + \U000E0041", '.', "Caractère inconnu : U+E0041"},
        // Bytes that are not UTF-8: a lone byte, a cut sequence, an overlong
        // form, a surrogate.
        {"1 + \xFF", '.', "Caractère inconnu : octet 0xFF (UTF-8 invalide)"},
        {"1 + \xE2\x88", '.', "Caractère inconnu : octet 0xE2 (UTF-8 invalide)"},
        {"1 + \xC0\xA0", '.', "Caractère inconnu : octet 0xC0 (UTF-8 invalide)"},
        {"1 + \xED\xA0\x80", '.', "Caractère inconnu : octet 0xED (UTF-8 invalide)"},
    };
    for (const FailureCase& row : rows) {
        // Traced by the message, since several expressions hold control characters or invalid
        // bytes.
        SCOPED_TRACE(row.message);
        EXPECT_EQ(FailureOf(row.expression, row.mark), row.message);
    }
}

// An E where a number may start belongs to a number without mantissa, so E5 is called unreadable,
// not an unknown character as the x of 2x3 is.
TEST(CalculatorTest, RefusesANumberWithoutDigitsOrWithAnIncompleteExponent)
{
    const FailureCase rows[] = {
        {"1E", '.', "Exposant incomplet : « 1E »"},
        {"1e+", '.', "Exposant incomplet : « 1e+ »"},
        {"1E-", '.', "Exposant incomplet : « 1E- »"},
        {"3 × 1E−", '.', "Exposant incomplet : « 1E− »"},
        {"2,5E", ',', "Exposant incomplet : « 2,5E »"},
        {"1E+ + 2", '.', "Exposant incomplet : « 1E+ »"},
        // The quote ends where the exponent's digits should start.
        {"1E+E5", '.', "Exposant incomplet : « 1E+ »"},
        // What comes first in reading order: the wrong mark here.
        {"1,5E", '.', "Nombre illisible : « 1,5E », le séparateur décimal est « . »"},
        // A mantissa needs a digit, whatever follows it.
        {".", '.', "Nombre illisible : « . »"},
        {".E5", '.', "Nombre illisible : « .E5 »"},
        {"E5", '.', "Nombre illisible : « E5 »"},
        {",E", ',', "Nombre illisible : « ,E »"},
    };
    for (const FailureCase& row : rows) {
        SCOPED_TRACE(std::string(row.expression) + " with " + row.mark);
        EXPECT_EQ(FailureOf(row.expression, row.mark), row.message);
    }
}

TEST(CalculatorTest, CutsALongQuotedNumberAroundAnEllipsis)
{
    // These strings are named because the rows only view them; a temporary built inside the table
    // would be gone before the loop reads it. A cut quote keeps the first 20 characters and the
    // last 9, which makes 30 with the ellipsis. Characters are counted, not bytes: in 1111111E−
    // the final minus takes three bytes but counts as one.
    const std::string ones(1000000, '1');
    const std::string incompleteExponent = ones + "E−";
    const std::string otherMark = ones + ",5";
    const FailureCase rows[] = {
        {ones, '.', "Nombre trop grand : « 11111111111111111111…111111111 »"},
        {incompleteExponent, '.', "Exposant incomplet : « 11111111111111111111…1111111E− »"},
        {otherMark, '.', "Nombre illisible : « 11111111111111111111…1111111,5 », le séparateur décimal est « . »"},
        // 30 characters are shown whole, 31 are cut.
        {"0 123456789012345678901234567890", '.', "Opérateur manquant avant « 123456789012345678901234567890 »"},
        {"0 1234567890123456789012345678901", '.', "Opérateur manquant avant « 12345678901234567890…345678901 »"},
    };
    for (const FailureCase& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(FailureOf(row.expression, row.mark), row.message);
    }
}

// A value's failure has to wait until the whole expression has proved well formed: in 1E4999 2 the
// number is too large, yet the missing operator is reported. Among values, the leftmost failing
// operand or operation wins, as the last two rows show by swapping the same two failures.
TEST(CalculatorTest, ReportsASyntaxErrorBeforeAnyValuesFailure)
{
    const FailureCase rows[] = {
        {"1÷0 +", '.', "Expression incomplète"},
        {"1 ÷ 0)", '.', "Parenthèse ouvrante manquante"},
        {"1E200 × 1E200 × (2", '.', "Parenthèse fermante manquante"},
        {"1E4999 2", '.', "Opérateur manquant avant « 2 »"},
        {"1E5000 +", '.', "Expression incomplète"},
        {"1 ÷ 0 × √2", '.', "Caractère inconnu : « √ » (U+221A)"},
        // A well-formed expression fails at its first failing operation.
        {"1 ÷ 0 × 1E4999", '.', "Division par zéro"},
        {"1E4999 × (1 ÷ 0)", '.', "Nombre trop grand : « 1E4999 »"},
    };
    for (const FailureCase& row : rows) {
        SCOPED_TRACE(row.expression);
        EXPECT_EQ(FailureOf(row.expression, row.mark), row.message);
    }
}

TEST(CalculatorTest, NestsParenthesesUpTo32Deep)
{
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '(') + "7" + std::string(depth, ')');
    };
    // 32 and 33 pin the limit from both sides; nested(2) would be ((7)).
    EXPECT_EQ(EvaluateExpression(nested(32), '.'), "7");
    EXPECT_EQ(FailureOf(nested(33), '.'), "Trop de parenthèses imbriquées");
    // Refused before the parser goes deep, however many there are.
    EXPECT_EQ(FailureOf(std::string(1000000, '('), '.'), "Trop de parenthèses imbriquées");
}

// The 999999 additions to the first 1 give 1000000. An evaluator that called itself once per
// operation would need about a million nested calls here and could run out of stack.
TEST(CalculatorTest, ComputesALongChainOfOperationsWithoutDeepRecursion)
{
    std::string sum = "1";
    for (int i = 0; i < 999999; ++i)
        sum += "+1";
    EXPECT_EQ(EvaluateExpression(sum, '.'), "1000000");
}

} // namespace
} // namespace dosivane
