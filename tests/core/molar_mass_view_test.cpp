/*
 * Runs ValidateMolarMass and ResetMolarMass against a fake view and checks the text and order of
 * the calls they make on it. The calls land in one list of strings, which the tests compare whole,
 * by slice or by index. The fake also keeps the last formula shown to it, so a validation after a
 * reset on the same view reads what the reset left.
 */
#include "core/molar_mass_view.h"

#include "core/number_text.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dosivane {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// A view holding the formula it is given and recording every call in order.
// It fails to append the line numbered `failingAppend` (from 1), as a memo
// that cannot take another line would.
class RecordingView : public MolarMassView {
public:
    explicit RecordingView(FormulaTexts formula, int failingAppend = 0)
        : formula_(std::move(formula)), failingAppend_(failingAppend)
    {
    }

    FormulaTexts Formula() override
    {
        calls.push_back("read");
        return formula_;
    }
    void ShowFormula(const FormulaTexts& texts) override
    {
        formula_ = texts;
        calls.push_back("formula");
    }
    void ShowTotal(const std::string& text) override { calls.push_back("total " + text); }
    void AppendLogLine(const std::string& line) override
    {
        // A failed attempt is counted too, so only one append fails and later ones succeed. The
        // count is 1 at the first comparison, so the default of 0 makes no append fail. Throwing
        // before the push keeps the refused line out of `calls`.
        if (++appends_ == failingAppend_)
            throw std::runtime_error("memo full");
        calls.push_back("log " + line);
    }
    void ClearLog() override { calls.push_back("clear log"); }
    void ShowFailureNotice() override { calls.push_back("notice"); }

    std::vector<std::string> calls;

private:
    FormulaTexts formula_;
    int failingAppend_;
    int appends_ = 0;
};

const FormulaTexts Hydrate{{"Cu", "S", "O", "H", "O"}, {"1", "1", "4", "2", "1"}, "5"};
// The two spaces are the recorder's "log " followed by the line's own leading space. After the
// symbol, the first slot gives "}X" and the other four "}  X".
const std::string Line = "log  calcul partiel de  M {";

class MolarMassWindow : public testing::Test {
protected:
    void SetUp() override { SetDecimalMark('.'); }
};

TEST_F(MolarMassWindow, ValidationShowsThePartialLinesThenTheTotalThenTheClosingLines)
{
    RecordingView view(Hydrate);
    ValidateMolarMass(view);
    // The multiplier 5 applies to the last two slots only: H gives 2 x 5 = 10 and the second O 1 x
    // 5 = 5, while the first O stays at 4. The partial results add up to 249.6783, shown as 249.7.
    EXPECT_THAT(view.calls, ElementsAreArray(std::vector<std::string>{
                                "read",
                                Line + "Cu}X 1=63.54",
                                Line + "S}  X 1=32.064",
                                Line + "O}  X 4=63.9976",
                                Line + "H}  X 10=10.0797",
                                Line + "O}  X 5=79.997",
                                std::string("total 249.7"),
                                "log " + std::string(45, '_'),
                                std::string("log  en additionnant les résultats partiels "),
                                std::string("log  et en arrondissant au dixième "),
                                std::string("log on trouve M =249.7 g/mol"),
                                "log " + std::string(45, '_'),
                            }));
}

TEST_F(MolarMassWindow, AFailedMatchOrAFailedAppendShowsTheNoticeAndTheNextEntryFollows)
{
    // 1000000000 x 5 leaves the 32-bit range: slot 4's match fails.
    RecordingView overflow({{"", "", "", "H", "O"}, {"0", "0", "0", "1000000000", "1"}, "5"});
    ValidateMolarMass(overflow);
    // The slice skips "read" and stops before the closing lines. The failed slot adds nothing, so
    // the total is 79.997 rounded to 80.0.
    EXPECT_THAT(std::vector(overflow.calls.begin() + 1, overflow.calls.begin() + 7),
                ElementsAre(Line + "}X 0=0", Line + "}  X 0=0", Line + "}  X 0=0", "notice",
                            Line + "O}  X 5=79.997", "total 80.0"));

    RecordingView memoFull(Hydrate, 2);
    ValidateMolarMass(memoFull);
    EXPECT_THAT(std::vector(memoFull.calls.begin() + 1, memoFull.calls.begin() + 4),
                ElementsAre(Line + "Cu}X 1=63.54", "notice", Line + "O}  X 4=63.9976"));
    // As many calls as in an undisturbed run, the notice standing in for the S line: read, five
    // slots, total and five closing lines.
    EXPECT_EQ(memoFull.calls.size(), 12u);
}

TEST_F(MolarMassWindow, ARejectedCountEndsTheValidationBeforeAnythingIsShown)
{
    // Slot 1 is valid yet gets no line, so counts are converted before output starts. With "abc"
    // also invalid, the message shows that "1.5" is reported first.
    RecordingView view({{"Cu", "S", "O", "H", "O"}, {"1", "1.5", "4", "2", "1"}, "abc"});
    EXPECT_THROW(
        {
            try {
                ValidateMolarMass(view);
            } catch (const ConversionError& failure) {
                EXPECT_STREQ(failure.what(), "'1.5' is not a valid integer value");
                // Rethrown so that EXPECT_THROW still sees the exception after its message is
                // checked.
                throw;
            }
        },
        ConversionError);
    EXPECT_THAT(view.calls, ElementsAre("read"));
}

TEST_F(MolarMassWindow, ResetReplacesTheLogThenEmptiesTheFormula)
{
    RecordingView view(Hydrate);
    ResetMolarMass(view);
    EXPECT_THAT(view.calls, ElementsAre("clear log", "log  vous trouverez ici le détail des calculs ",
                                        "log effectués par l ordinateur", "formula", "total 0"));
    ValidateMolarMass(view);
    // The reset made calls 0 to 4 and "read" is 5, so the slot lines are 6 to 10 and the total is
    // 11.
    EXPECT_EQ(view.calls.at(6), Line + "}X 0=0");
    EXPECT_EQ(view.calls.at(11), "total 0.0");
}

} // namespace
} // namespace dosivane
