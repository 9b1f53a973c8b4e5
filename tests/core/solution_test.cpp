/*
 * Drives the calculation of a solution's mass through a view that records its calls, and compares
 * them with the expected sequence. ValidateSolution reads concentration, volume and molar mass
 * from the view, shows the mass and then writes a log of 21 lines, keeping its results in a
 * SolutionState. The failure cases check how far that sequence gets before an exception ends it.
 * Further tests cover the reset, the check of a field's text, the comma as decimal mark, and the
 * narrowing of 80-bit values to double.
 */
#include "core/solution.h"

#include "core/number_text.h"
#include "extended_bits.h"

#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dosivane {
namespace {

using testing::ElementsAreArray;

// A view that answers from fixed field texts and records every call in order.
class RecordingView : public SolutionView {
public:
    RecordingView(std::string c, std::string V, std::string M)
        : texts{{Quantity::Concentration, std::move(c)}, {Quantity::Volume, std::move(V)},
                {Quantity::MolarMass, std::move(M)}}
    {
    }

    std::string InputText(Quantity quantity) override
    {
        calls.push_back(std::string("read ") + Name(quantity));
        // The constructor fills in all three quantities; at() would throw for a missing one
        // instead of adding an empty text.
        return texts.at(quantity);
    }
    void ShowCheckMessage(CheckOutcome outcome) override
    {
        // A message for a valid field is recorded too, so an unwanted one shows up as an extra
        // call.
        calls.push_back(outcome == CheckOutcome::Empty ? "message Empty"
                        : outcome == CheckOutcome::NotReal ? "message NotReal"
                                                            : "message Valid");
    }
    void ShowMass(const std::string& scientific, const std::string& decimal) override
    {
        calls.push_back("mass " + scientific + " | " + decimal);
    }
    void AppendLogLine(const std::string& line) override
    {
        // Log lines go into both lists: `calls` shows their place among the other calls, `log`
        // allows the lines to be compared alone.
        calls.push_back("log " + line);
        log.push_back(line);
    }
    void ClearInputsAndResults() override { calls.push_back("clear fields"); }
    // Only the call is recorded. `log` keeps its lines, so it grows over the whole life of the
    // view.
    void ClearLog() override { calls.push_back("clear log"); }

    std::vector<std::string> calls;
    std::vector<std::string> log;

private:
    static const char* Name(Quantity quantity)
    {
        return quantity == Quantity::Concentration ? "c" : quantity == Quantity::Volume ? "V" : "M";
    }
    std::map<Quantity, std::string> texts;
};

// The mark is forced to "." on both sides of each test, since the field texts and the expected log
// depend on it. `state` is new for each test but carries over between calls within one.
class Solution : public testing::Test {
protected:
    void SetUp() override { SetDecimalMark('.'); }
    void TearDown() override { SetDecimalMark('.'); }
    SolutionState state;
};

// Takes quantities already formatted as they are displayed, without units, and returns the 21
// lines in order. Index 3 holds the volume and index 6 the concentration; other tests rely on
// these positions.
std::vector<std::string> ExpectedLog(const std::string& c, const std::string& V, const std::string& M,
                                     const std::string& n, const std::string& mScientific, const std::string& mDecimal)
{
    // Parentheses are needed: with braces the string would hold two characters, the one with code
    // 55 and an underscore.
    const std::string rule(55, '_');
    return {
        "voici le détail des calculs effectués par l ordinateur",
        rule,
        "vous avez entré le volume de solution  suivant",
        "V=" + V + "L",
        rule,
        "vous avez choisi la concentration suivante:",
        " c =" + c + "mol/L",
        std::string(54, '_') + " ",
        "la quantité de matière est donnée par n = c xV",
        "ici , on a : n=" + c + "mol/L x" + V + "L",
        " Soit n=" + n + "mol",
        rule,
        "vous avez entré la masse molaire suivante",
        "M=" + M + "g/mol",
        rule,
        "la masse de soluté solide nécessaire est donnée par:",
        " m = M x n ",
        "ici on a : m =" + M + "g/molx" + n + "mol",
        "Soit : m = " + mScientific + "g  en notation scientfique normalisée",
        "ou m =" + mDecimal + " g en notation décimale",
        "vous pouvez utiliser la calculatrice de windows pour vérifier les calculs",
    };
}

// The mass is 0.01 x 1 x 249.7 = 2.497. Computing with the displayed molar mass of 250 would give
// 2.5, so the test also shows that rounding for display does not feed back into the result.
TEST_F(Solution, WorkedExampleShowsTheMassThenTheFullLog)
{
    RecordingView view("0.01", "1", "249.7");
    ValidateSolution(state, view);

    const std::vector<std::string> head(view.calls.begin(), view.calls.begin() + 4);
    EXPECT_THAT(head, ElementsAreArray({"read c", "read V", "read M", "mass 2.497E+00 | 2.497"}));
    EXPECT_THAT(view.log, ElementsAreArray(ExpectedLog("0.01", "1", "250", "0.01", "2.497E+00", "2.497")));
    // Four calls before the log and 21 log lines leave no room for a message or a repeated read.
    EXPECT_EQ(view.calls.size(), 4u + 21u);
    EXPECT_EQ(state.M, 249.7); // shown as 250, kept whole
    EXPECT_EQ(state.m, 2.497);
    EXPECT_EQ(state.n, 0.01);
}

TEST_F(Solution, StartUpZerosValidateWithoutMessage)
{
    RecordingView view("0", "0", "0");
    ValidateSolution(state, view);
    // The mass directly follows the three reads, so no check message came between them.
    EXPECT_EQ(view.calls[3], "mass 0.000E+00 | 0.000");
    EXPECT_THAT(view.log, ElementsAreArray(ExpectedLog("0", "0", "0", "0", "0.000E+00", "0.000")));
}

// Concentration is shown with 7 significant digits, molar mass with 3 and amount with 6. The mass
// is -1.23456789 x 2 x 1000.5 = -2470.37034789, shown as -2470.370; with the displayed 1E3 as
// molar mass it would be about -2469.136.
TEST_F(Solution, DisplayPrecisionsDifferPerQuantity)
{
    RecordingView view("-1.23456789", "2", "1000.5");
    ValidateSolution(state, view);
    EXPECT_EQ(state.cText, "-1.234568");
    EXPECT_EQ(state.MText, "1E3");
    EXPECT_EQ(state.nText, "-2.46914");
    EXPECT_EQ(view.calls[3], "mass -2.470E+03 | -2470.370");
}

struct FailureCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* c;
    const char* V;
    const char* M;
    std::vector<std::string> callsBeforeFailure;
    std::string message;
};

class SolutionFailures : public Solution, public testing::WithParamInterface<FailureCase> {};

// What the pupil has seen when the failure reaches the error box.
TEST_P(SolutionFailures, StopAtTheirStepWithWhatWasShownKept)
{
    const FailureCase& param = GetParam();
    RecordingView view(param.c, param.V, param.M);
    std::string message;
    // If nothing is thrown, `message` stays empty and differs from the message of each case.
    // Catching the base class lets conversion and overflow failures share this path.
    try {
        ValidateSolution(state, view);
    } catch (const std::runtime_error& error) {
        message = error.what();
    }
    EXPECT_EQ(message, param.message);
    // The whole list is compared, so a call made after the point of failure is caught as well.
    EXPECT_THAT(view.calls, ElementsAreArray(param.callsBeforeFailure));
}

// Appends the log up to the concentration line, the last one written before the amount fails. The
// molar mass, amount and masses given to ExpectedLog do not appear in these seven lines.
std::vector<std::string> ThenFirstSevenLines(std::vector<std::string> calls)
{
    const std::vector<std::string> log = ExpectedLog("1E200", "1E200", "1E-200", "", "1.000E+200", "1E200");
    for (int line = 0; line < 7; ++line)
        calls.push_back("log " + log[static_cast<std::size_t>(line)]);
    return calls;
}

// A bad field first gets its message, and then the conversion still throws. 1e400 passes the check
// without a message, being within the 80-bit range, and fails when stored as a double, before the
// next field is read. In the last case the mass 1e200 x 1e200 x 1e-200 = 1e200 fits and is shown,
// but the amount 1e400 does not.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SolutionFailures,
    testing::Values(
        FailureCase{"EmptyConcentration", "", "", "", {"read c", "message Empty"},
                    "'' is not a valid floating point value"},
        FailureCase{"LettersAreNotReal", "abc", "1", "1", {"read c", "message NotReal"},
                    "'abc' is not a valid floating point value"},
        FailureCase{"BlanksAreNotEmpty", "   ", "1", "1", {"read c", "message NotReal"},
                    "'   ' is not a valid floating point value"},
        FailureCase{"CommaUnderAPointMark", "0,01", "1", "1", {"read c", "message NotReal"},
                    "'0,01' is not a valid floating point value"},
        FailureCase{"EmptyVolumeAfterAGoodConcentration", "0.5", "", "1", {"read c", "read V", "message Empty"},
                    "'' is not a valid floating point value"},
        FailureCase{"BeyondTheDoubleRange", "1", "1e400", "1", {"read c", "read V"}, "Floating point overflow"},
        FailureCase{"MassBeyondTheDoubleRange", "1e200", "1e200", "1", {"read c", "read V", "read M"},
                    "Floating point overflow"},
        FailureCase{"AmountBeyondTheDoubleRange", "1e200", "1e200", "1e-200",
                    ThenFirstSevenLines({"read c", "read V", "read M", "mass 1.000E+200 | 1E200"}),
                    "Floating point overflow"}),
    [](const testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

// Each field is read, converted and stored before the next one, so a bad volume leaves the
// concentration in place and its own text empty.
TEST_F(Solution, FailureKeepsTheQuantitiesAlreadyConverted)
{
    RecordingView view("0.5", "abc", "1");
    EXPECT_THROW(ValidateSolution(state, view), ConversionError);
    EXPECT_EQ(state.c, 0.5);
    EXPECT_EQ(state.cText, "0.5");
    EXPECT_EQ(state.VText, "");
}

TEST_F(Solution, ResetEmptiesFieldsAndReplacesTheLog)
{
    RecordingView view("0.01", "1", "249.7");
    ValidateSolution(state, view);
    ValidateSolution(state, view);
    // Validating again appends a second set of 21 lines instead of replacing the first.
    EXPECT_EQ(view.log.size(), 42u);

    // Drops the calls of both validations so that the comparison sees those of the reset alone.
    view.calls.clear();
    ResetSolution(state, view);
    EXPECT_THAT(view.calls, ElementsAreArray({"clear fields", "clear log", "log Remarque préliminaire",
                                              "log le séparateur pour les nombres décimaux",
                                              "log est soit la virgule soit le point", "log suivant les ordinateurs."}));
    EXPECT_EQ(state.c, 0);
    EXPECT_EQ(state.M, 0);
    EXPECT_EQ(state.m, 0);
    EXPECT_EQ(state.cText, "");
    EXPECT_EQ(state.mDecimalText, "");
}

TEST_F(Solution, CheckFollowsTheConversionExactly)
{
    EXPECT_EQ(CheckRealText(""), CheckOutcome::Empty);
    EXPECT_EQ(CheckRealText(" "), CheckOutcome::NotReal);
    // The check accepts what the 80-bit format can hold, not what a double can, so Valid does not
    // rule out a later overflow.
    EXPECT_EQ(CheckRealText("1e400"), CheckOutcome::Valid);
    EXPECT_EQ(CheckRealText("1E4999"), CheckOutcome::NotReal);
    EXPECT_EQ(CheckRealText("."), CheckOutcome::Valid);
    SetDecimalMark(',');
    EXPECT_EQ(CheckRealText("0.01"), CheckOutcome::NotReal);
    EXPECT_EQ(CheckRealText("0,01"), CheckOutcome::Valid);
}

TEST_F(Solution, CommaMarkReadsAndWritesCommas)
{
    SetDecimalMark(',');
    RecordingView view("0,01", "1", "249,7");
    ValidateSolution(state, view);
    EXPECT_EQ(view.calls[3], "mass 2,497E+00 | 2,497");
    EXPECT_EQ(view.log[6], " c =0,01mol/L");
}

TEST(StoreAsDouble, OverflowsOnlyWhenRoundingLeavesTheRange)
{
    // The 80-bit values nearest to the decimals, written as their bits.
    const Extended e308 = test::X(0x43FE, 0x8E679C2F5E44FF8F);    // 1E308
    const Extended eMinus400 = test::X(0x3ACE, 0x95FE7E07C91EFAFA); // 1E-400
    const Extended e309 = test::X(0x4401, 0xB201833B35D63F73);    // 1E309
    const Extended minusE309 = test::X(0xC401, 0xB201833B35D63F73); // -1E309
    EXPECT_EQ(StoreAsDouble(e308), 1e308);
    // A value too small for a double becomes zero without an exception; only the upper end of the
    // range raises one.
    EXPECT_EQ(StoreAsDouble(eMinus400), 0.0);
    EXPECT_THROW(StoreAsDouble(e309), OverflowError);
    EXPECT_THROW(StoreAsDouble(minusE309), OverflowError);
    // Just beyond the largest double (significand fffffffffffff800), of
    // either sign: below half its unit it rounds down to it, from the tie up
    // it overflows.
    EXPECT_EQ(StoreAsDouble(test::X(0x43FE, 0xFFFFFFFFFFFFFBFF)), DBL_MAX);
    // The double's unit here is 0x800 in the 64-bit significand. 0xFBFF lies 0x3FF above 0xF800,
    // just under half a unit, while 0xFC00 lies exactly 0x400 above it. That tie goes to the even
    // neighbour, which is the one out of range.
    EXPECT_THROW(StoreAsDouble(test::X(0xC3FE, 0xFFFFFFFFFFFFFC00)), OverflowError);
}

} // namespace
} // namespace dosivane
