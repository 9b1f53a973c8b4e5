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

struct FailureCase {
    std::string_view expression;
    char mark;
    std::string_view message;
};

// The failure's message, or what was shown instead.
std::string FailureOf(std::string_view expression, char mark)
{
    try {
        return "no failure, but " + EvaluateExpression(expression, mark);
    } catch (const ExpressionError& failure) {
        return failure.what();
    }
}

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
        EXPECT_EQ(EvaluateExpression(row.expression, row.mark), row.text);
    }
}

TEST(CalculatorTest, RefusesWithAFrenchMessage)
{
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
        {"2x3", '.', "Caractère inconnu : « x »"},
        {"√4", '.', "Caractère inconnu : « √ »"},
        {"1 + \xFF", '.', "Caractère inconnu"},
        {"1 + \xE2\x88", '.', "Caractère inconnu"},
    };
    for (const FailureCase& row : rows) {
        SCOPED_TRACE(std::string(row.expression) + " with " + row.mark);
        EXPECT_EQ(FailureOf(row.expression, row.mark), row.message);
    }
}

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

TEST(CalculatorTest, ReportsASyntaxErrorBeforeAnyValuesFailure)
{
    const FailureCase rows[] = {
        {"1÷0 +", '.', "Expression incomplète"},
        {"1 ÷ 0)", '.', "Parenthèse ouvrante manquante"},
        {"1E200 × 1E200 × (2", '.', "Parenthèse fermante manquante"},
        {"1E4999 2", '.', "Opérateur manquant avant « 2 »"},
        {"1E5000 +", '.', "Expression incomplète"},
        {"1 ÷ 0 × √2", '.', "Caractère inconnu : « √ »"},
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
    EXPECT_EQ(EvaluateExpression(nested(32), '.'), "7");
    EXPECT_EQ(FailureOf(nested(33), '.'), "Trop de parenthèses imbriquées");
    // Refused before the parser goes deep, however many there are.
    EXPECT_EQ(FailureOf(std::string(1000000, '('), '.'), "Trop de parenthèses imbriquées");
}

TEST(CalculatorTest, ComputesALongChainOfOperationsWithoutDeepRecursion)
{
    std::string sum = "1";
    for (int i = 0; i < 999999; ++i)
        sum += "+1";
    EXPECT_EQ(EvaluateExpression(sum, '.'), "1000000");
}

} // namespace
} // namespace dosivane
