// ValidateSolution on any three texts, one per line (c, V, M), then "," on a
// fourth line for a comma as the decimal mark, through a fake view that
// records every call. The calls, the state and the failure are compared with
// the validation redone step by step from the conversions: check messages,
// then the conversion failure or the overflow where it arises, the mass, and
// 7 or 21 log lines with the numbers where they belong.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/extended.h"
#include "core/number_text.h"
#include "core/solution.h"
#include "fuzz/fuzz_support.h"

using namespace dosivane;
using fuzz::Check;

namespace {

// The order in which the inputs are visited. Each enumerator's value is also an index into the
// texts and into the arrays of Revalidate, so the values must be 0, 1 and 2 for c, V and M.
constexpr Quantity Order[] = {Quantity::Concentration, Quantity::Volume, Quantity::MolarMass};

// Serves the three texts and writes every call down as one line.
class RecordingView final : public SolutionView {
public:
    explicit RecordingView(const std::vector<std::string>& texts) : texts_(texts) {}

    std::string InputText(Quantity quantity) override
    {
        calls.push_back("input " + std::to_string(static_cast<int>(quantity)));
        return texts_[static_cast<std::size_t>(quantity)];
    }
    void ShowCheckMessage(CheckOutcome outcome) override
    {
        calls.push_back("check " + std::to_string(static_cast<int>(outcome)));
    }
    void ShowMass(const std::string& scientificText, const std::string& decimalText) override
    {
        calls.push_back("mass " + scientificText + " " + decimalText);
    }
    // Kept apart from calls, so the comparison of calls ignores the log; the log is checked by its
    // length and by the lines that carry numbers.
    void AppendLogLine(const std::string& line) override { log.push_back(line); }
    void ClearInputsAndResults() override { calls.emplace_back("clear inputs"); }
    void ClearLog() override
    {
        calls.emplace_back("clear log");
        log.clear();
    }

    std::vector<std::string> calls;
    std::vector<std::string> log;

private:
    std::vector<std::string> texts_;
};

// Compares the bytes, not the values: 0.0 and -0.0 differ here although == calls them equal, and a
// NaN matches its own copy.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What a validation should leave behind, filled as the replay advances, so that after a failure it
// holds just the part reached before it.
struct Expected {
    std::vector<std::string> calls;
    std::size_t logLines = 0;
    std::optional<std::string> failure;
    SolutionState state;
};

double Store(Extended value)
{
    const double stored = StoreAsDouble(value);
    Check(SameBits(stored, ToDouble(value)), "StoreAsDouble rounds to the nearest double");
    return stored;
}

// The text of a stored double in a style.
std::string TextOf(double value, FloatStyle style, int precision, int digits)
{
    return RealToText(Extended::FromDouble(value), style, precision, digits);
}

// Replays the validation without a view. Results go into the state one at a time, since a throw
// must leave the earlier ones set and the later ones at their defaults. With the texts 1, empty
// and 2, c is stored, the calls are input 0, input 1 and a check, then the conversion of the empty
// text fails with no log line expected.
Expected Revalidate(const std::vector<std::string>& texts)
{
    Expected expected;
    SolutionState& state = expected.state;
    double* const values[] = {&state.c, &state.V, &state.M};
    std::string* const shown[] = {&state.cText, &state.VText, &state.MText};
    const int precisions[] = {7, 3, 3};
    try {
        for (Quantity quantity : Order) {
            const auto q = static_cast<std::size_t>(quantity);
            expected.calls.push_back("input " + std::to_string(q));
            const CheckOutcome outcome = CheckRealText(texts[q]);
            // A refused text is only noted here; it is the conversion below that throws and stops
            // the loop.
            if (outcome != CheckOutcome::Valid) {
                expected.calls.push_back("check " + std::to_string(static_cast<int>(outcome)));
            }
            *values[q] = Store(TextToReal(texts[q]));
            *shown[q] = TextOf(*values[q], FloatStyle::General, precisions[q], 3);
        }
        // c × V and then × M in the 80-bit format, rounded to a double once.
        const Extended cV = Extended::FromDouble(state.c) * Extended::FromDouble(state.V);
        // The mass uses the unrounded cV rather than the stored n, so a product too large for n
        // can still give a mass.
        state.m = Store(cV * Extended::FromDouble(state.M));
        state.mScientificText = TextOf(state.m, FloatStyle::Scientific, 4, 2);
        state.mDecimalText = TextOf(state.m, FloatStyle::Fixed, 6, 3);
        expected.calls.push_back("mass " + state.mScientificText + " " + state.mDecimalText);
        // Set before n is stored: with c = 1E200, V = 1E200 and M = 1E-200, the mass 1E200 fits a
        // double but n = 1E400 does not, so the failure comes after the mass and 7 log lines.
        expected.logLines = 7;
        state.n = Store(cV);
        state.nText = TextOf(state.n, FloatStyle::General, 6, 3);
        expected.logLines = 21;
    } catch (const std::exception& error) {
        expected.failure = error.what();
    }
    return expected;
}

bool SameState(const SolutionState& a, const SolutionState& b)
{
    return SameBits(a.c, b.c) && SameBits(a.V, b.V) && SameBits(a.M, b.M) && SameBits(a.m, b.m) &&
           SameBits(a.n, b.n) && a.cText == b.cText && a.VText == b.VText && a.MText == b.MText &&
           a.nText == b.nText && a.mScientificText == b.mScientificText && a.mDecimalText == b.mDecimalText;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

void CheckLogNumbers(const std::vector<std::string>& log, const SolutionState& state)
{
    Check(log[3] == "V=" + state.VText + "L", "line 4 shows V", log[3]);
    Check(log[6] == " c =" + state.cText + "mol/L", "line 7 shows c", log[6]);
    if (log.size() < 21) {
        return;
    }
    Check(log[9] == "ici , on a : n=" + state.cText + "mol/L x" + state.VText + "L", "line 10 shows c and V", log[9]);
    Check(log[10] == " Soit n=" + state.nText + "mol", "line 11 shows n", log[10]);
    Check(log[13] == "M=" + state.MText + "g/mol", "line 14 shows M", log[13]);
    Check(log[17] == "ici on a : m =" + state.MText + "g/molx" + state.nText + "mol", "line 18 shows M and n",
          log[17]);
    Check(StartsWith(log[18], "Soit : m = " + state.mScientificText + "g  en notation"), "line 19 shows m", log[18]);
    Check(StartsWith(log[19], "ou m =" + state.mDecimalText + " g en notation"), "line 20 shows m", log[19]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto fields = fuzz::SplitFields(fuzz::AsText(data, size), 4);
    const std::vector<std::string> texts(fields.begin(), fields.begin() + 3);
    // Set before the replay, because the conversions called without a mark use the process-wide
    // one.
    SetDecimalMark(fuzz::MarkFromField(fields[3]));

    const Expected expected = Revalidate(texts);
    SolutionState state;
    RecordingView view(texts);
    std::optional<std::string> failure;
    try {
        ValidateSolution(state, view);
    } catch (const ConversionError& error) {
        failure = error.what();
    } catch (const OverflowError& error) {
        failure = error.what();
    }
    Check(failure == expected.failure, "the validation fails where and how it should", failure.value_or("none"));
    Check(view.calls == expected.calls, "the view sees the calls in order");
    Check(view.log.size() == expected.logLines, "the log gets 0, 7 or 21 lines");
    Check(SameState(state, expected.state), "the state holds what the validation reached");
    if (expected.logLines > 0) {
        CheckLogNumbers(view.log, state);
    }

    // The reset runs after failed validations too, so it starts from partly filled states as well
    // as complete ones.
    ResetSolution(state, view);
    SolutionState zeroed;
    zeroed.n = state.n; // the reset leaves n, which the next validation replaces before reading
    Check(SameState(state, zeroed), "a reset zeroes the state");
    Check(view.log.size() == 4, "a reset leaves the four reset lines");
    return 0;
}
