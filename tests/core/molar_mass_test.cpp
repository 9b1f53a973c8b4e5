/*
 * Runs CalculateMolarMass on formulas given as texts, as a user would type them, and checks the
 * partial lines, the total and the closing lines it returns. A formula has a symbol and a count
 * for each slot, and a multiplier that acts on the fourth and fifth slots only. Expected lines are
 * spelt out to the last space, since the spacing is part of the result. The decimal mark is state
 * outside the calculation, so the fixture sets it around each test.
 */
#include "core/molar_mass.h"

#include "core/number_text.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dosivane {
namespace {

using testing::ElementsAreArray;

// Symbols and counts are matched by position, one of each per slot. Counts and multiplier stay
// texts, because parsing them, and rejecting bad ones, is part of what is tested.
FormulaTexts Formula(std::array<std::string, SlotCount> symbols, std::array<std::string, SlotCount> counts,
                     std::string multiplier)
{
    return {std::move(symbols), std::move(counts), std::move(multiplier)};
}

// Partial entries spelt as the window would show them.
std::vector<std::string> Shown(const MolarMassOutcome& outcome)
{
    // An entry that holds no string stands for a failed match and becomes FailureNotice. The order
    // is kept, so a test sees where in the scan the failure fell.
    std::vector<std::string> shown;
    for (const PartialEntry& entry : outcome.partialEntries)
        shown.push_back(std::holds_alternative<std::string>(entry) ? std::get<std::string>(entry)
                                                                   : std::string(FailureNotice));
    return shown;
}

// The start shared by all partial lines. A test adds the symbol, the closing brace, the count and
// the mass; the first slot has no space before the X, the later ones have two.
const std::string Line = " calcul partiel de  M {";

// Sets the mark before each test because the expected texts use a point, and again afterwards so
// that a test that changes it leaves nothing behind.
class MolarMass : public testing::Test {
protected:
    void SetUp() override { SetDecimalMark('.'); }
    void TearDown() override { SetDecimalMark('.'); }
};

TEST_F(MolarMass, DefaultFormulaGivesTheHydrateLog)
{
    // The multiplier 5 turns the last two counts into 2 x 5 = 10 and 1 x 5 = 5, while the first
    // three stay as they are. The lines add up to 249.6783, shown as 249.7.
    const MolarMassOutcome outcome =
        CalculateMolarMass(Formula({"Cu", "S", "O", "H", "O"}, {"1", "1", "4", "2", "1"}, "5"));
    EXPECT_THAT(Shown(outcome), ElementsAreArray({
                                    Line + "Cu}X 1=63.54",
                                    Line + "S}  X 1=32.064",
                                    Line + "O}  X 4=63.9976",
                                    Line + "H}  X 10=10.0797",
                                    Line + "O}  X 5=79.997",
                                }));
    EXPECT_EQ(outcome.totalText, "249.7");
    EXPECT_THAT(outcome.closingLines, ElementsAreArray({
                                          std::string(45, '_'),
                                          std::string(" en additionnant les résultats partiels "),
                                          std::string(" et en arrondissant au dixième "),
                                          std::string("on trouve M =249.7 g/mol"),
                                          std::string(45, '_'),
                                      }));
}

TEST_F(MolarMass, ResetTextsMatchTheEmptyEntryInEverySlot)
{
    const MolarMassReset reset = ResetMolarMassCalculation();
    EXPECT_EQ(reset.texts, Formula({"", "", "", "", ""}, {"0", "0", "0", "0", "0"}, "0"));
    EXPECT_EQ(reset.resultText, "0");
    EXPECT_THAT(reset.openingLines,
                ElementsAreArray({std::string(" vous trouverez ici le détail des calculs "),
                                  std::string("effectués par l ordinateur")}));

    // Feeds the reset texts straight back in: an empty symbol is a known entry of mass zero, so
    // all five slots give a line. The calculated total reads 0.0, not the plain 0 of the reset.
    const MolarMassOutcome outcome = CalculateMolarMass(reset.texts);
    EXPECT_THAT(Shown(outcome), ElementsAreArray({Line + "}X 0=0", Line + "}  X 0=0", Line + "}  X 0=0",
                                                  Line + "}  X 0=0", Line + "}  X 0=0"}));
    EXPECT_EQ(outcome.totalText, "0.0");
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits; shown lists the entries in slot order and may have fewer than five.
struct Case {
    const char* name;
    FormulaTexts texts;
    std::vector<std::string> shown;
    std::string total;
};

class MolarMassCases : public MolarMass, public testing::WithParamInterface<Case> {};

TEST_P(MolarMassCases, ShowsTheLinesAndTotal)
{
    const MolarMassOutcome outcome = CalculateMolarMass(GetParam().texts);
    // The number of entries must match as well, so a slot with an unknown symbol has to leave no
    // entry at all.
    EXPECT_THAT(Shown(outcome), ElementsAreArray(GetParam().shown));
    EXPECT_EQ(outcome.totalText, GetParam().total);
    EXPECT_EQ(outcome.closingLines[3], "on trouve M =" + GetParam().total + " g/mol");
}

// The line of an empty symbol with count 0 in any slot but the first. It is built from Line, which
// must therefore be defined above it.
const std::string Empty3 = Line + "}  X 0=0";

// Symbols must match exactly, in case and spaces. A group count is shown as the product when
// multiplied ("02" by 5 gives 10), but as typed when the multiplier is 1 or negative. Counts may
// have leading spaces, a sign or a $ for hexadecimal: "  $A" is ten, so Cu gives 635.4. The
// overflow rows sit at the limits: -1073741825 x 2 falls below -2147483648 and fails, while
// -1073741824 x 2 lands exactly on it and counts.
INSTANTIATE_TEST_SUITE_P(
    Formulas, MolarMassCases,
    testing::Values(
        Case{"Water", Formula({"H", "O", "", "", ""}, {"2", "1", "0", "0", "0"}, "0"),
             {Line + "H}X 2=2.01594", Line + "O}  X 1=15.9994", Empty3, Empty3, Empty3}, "18.0"},
        Case{"EmptySymbolWithACountAddsNothing", Formula({"", "Cu", "Cu", "Cu", "Cu"}, {"3", "1", "0", "0", "0"}, "1"),
             {Line + "}X 3=0", Line + "Cu}  X 1=63.54", Line + "Cu}  X 0=0", Line + "Cu}  X 0=0", Line + "Cu}  X 0=0"},
             "63.5"},
        Case{"UnknownSymbolsGiveNoLine", Formula({"Xx", "cu", "Cu ", "CU", "Na"}, {"1", "1", "1", "1", "2"}, "1"),
             {Line + "Na}  X 2=45.9796"}, "46.0"},
        Case{"GroupCountShownAsProductWhenMultiplied", Formula({"Na", "Na", "Na", "O", "H"}, {"0", "0", "0", "02", "+1"}, "5"),
             {Line + "Na}X 0=0", Line + "Na}  X 0=0", Line + "Na}  X 0=0", Line + "O}  X 10=159.994",
              Line + "H}  X 5=5.03985"},
             "165.0"},
        Case{"GroupCountShownAsTypedForMultiplierOne", Formula({"Na", "Na", "Na", "O", "H"}, {"0", "0", "0", "02", "+1"}, "1"),
             {Line + "Na}X 0=0", Line + "Na}  X 0=0", Line + "Na}  X 0=0", Line + "O}  X 02=31.9988",
              Line + "H}  X +1=1.00797"},
             "33.0"},
        Case{"NegativeMultiplierLeavesTheGroupAlone", Formula({"He", "He", "He", "O", "O"}, {"0", "0", "0", "2", "1"}, "-3"),
             {Line + "He}X 0=0", Line + "He}  X 0=0", Line + "He}  X 0=0", Line + "O}  X 2=31.9988",
              Line + "O}  X 1=15.9994"},
             "48.0"},
        Case{"SlotsOneToThreeAreNeverMultiplied", Formula({"Cu", "  H", "$A", "", ""}, {"  $A", "1", "1", "0", "0"}, "3"),
             {Line + "Cu}X   $A=635.4", Empty3, Empty3}, "635.4"},
        Case{"NegativeCountLowersTheTotal", Formula({"H", "O", "Zz", "Zz", "Zz"}, {"-2", "1", "0", "0", "0"}, "0"),
             {Line + "H}X -2=-2.01594", Line + "O}  X 1=15.9994"}, "14.0"},
        Case{"LargeTotalSwitchesToExponentForm", Formula({"Lr", "Zz", "Zz", "Zz", "Zz"}, {"100000", "0", "0", "0", "0"}, "0"),
             {Line + "Lr}X 100000=2.63E7"}, "2.63E7"},
        // A count times the multiplier beyond the 32-bit range is a failed
        // match: it adds nothing and the scan goes on.
        Case{"GroupCountOverflowIsAFailedMatch",
             Formula({"Zz", "Zz", "Zz", "H", "O"}, {"0", "0", "0", "2147483647", "1"}, "2"),
             {std::string(FailureNotice), Line + "O}  X 2=31.9988"}, "32.0"},
        Case{"NegativeGroupCountOverflowIsAFailedMatch",
             Formula({"Zz", "Zz", "Zz", "O", "O"}, {"0", "0", "0", "-1073741825", "-1073741824"}, "2"),
             {std::string(FailureNotice), Line + "O}  X -2147483648=-3.43584E10"}, "-3.43584E10"}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// Only the first bad text is reported: 1.5 in the second slot comes before both the x in the third
// and the multiplier abc. A trailing space is rejected, and so is an empty count.
TEST_F(MolarMass, TheFirstRejectedCountEndsTheCalculation)
{
    // Returns the message of the ConversionError, or a fixed text when nothing is thrown, so that
    // a missing failure shows up as a plain mismatch.
    const auto failureOf = [](const FormulaTexts& texts) {
        try {
            CalculateMolarMass(texts);
        } catch (const ConversionError& error) {
            return std::string(error.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(failureOf(Formula({"H", "O", "", "", ""}, {"1", "1.5", "x", "0", "0"}, "abc")),
              "'1.5' is not a valid integer value");
    EXPECT_EQ(failureOf(Formula({"H", "O", "", "", ""}, {"1", "1", "0", "0", "0"}, "abc")),
              "'abc' is not a valid integer value");
    EXPECT_EQ(failureOf(Formula({"H", "O", "", "", ""}, {"1", "1", "0", "0 ", "0"}, "1")),
              "'0 ' is not a valid integer value");
    EXPECT_EQ(failureOf(Formula({"H", "O", "", "", ""}, {"", "1", "0", "0", "0"}, "1")),
              "'' is not a valid integer value");
}

TEST_F(MolarMass, WritesTheDecimalMarkInForce)
{
    // Overrides the point set by SetUp; both the total and the partial lines must follow it.
    SetDecimalMark(',');
    const MolarMassOutcome outcome =
        CalculateMolarMass(Formula({"Cu", "S", "O", "H", "O"}, {"1", "1", "4", "2", "1"}, "5"));
    EXPECT_EQ(outcome.totalText, "249,7");
    EXPECT_EQ(Shown(outcome)[0], Line + "Cu}X 1=63,54");
}

} // namespace
} // namespace dosivane
