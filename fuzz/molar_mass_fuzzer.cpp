// CalculateMolarMass on any eleven texts, one per line in the window's order
// (symbol 1, count 1, ... symbol 5, count 5, multiplier), then "," on a
// twelfth line for a comma as the decimal mark. The outcome is compared with
// the calculation redone step by step from the element table and the
// conversions: the failure of the first rejected count, or every partial line,
// the total and the closing lines. A second run after a reset must give the
// same outcome.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/element_table.h"
#include "core/extended.h"
#include "core/molar_mass.h"
#include "core/number_text.h"
#include "fuzz/fuzz_support.h"

using namespace dosivane;
using fuzz::Check;

namespace {

struct Expected {
    std::optional<std::string> failure;
    std::vector<PartialEntry> partialEntries;
    std::string totalText;
};

Expected Recalculate(const FormulaTexts& texts)
{
    Expected expected;
    std::int32_t counts[SlotCount] = {};
    std::int32_t multiplier = 0;
    try {
        for (int slot = 0; slot < SlotCount; ++slot) {
            counts[slot] = TextToInteger(texts.counts[static_cast<std::size_t>(slot)]);
        }
        multiplier = TextToInteger(texts.multiplier);
    } catch (const ConversionError& error) {
        expected.failure = error.what();
        return expected;
    }
    double total = 0;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const std::string& symbol = texts.symbols[static_cast<std::size_t>(slot)];
        for (int index = 1; index <= ElementCount; ++index) {
            const Element& element = ElementAt(index);
            if (element.symbol != symbol) {
                continue;
            }
            const bool grouped = slot >= 3 && multiplier >= 2;
            const std::int64_t product = static_cast<std::int64_t>(counts[slot]) * (grouped ? multiplier : 1);
            if (product < INT32_MIN || product > INT32_MAX) {
                expected.partialEntries.emplace_back(FailureMark{});
                continue;
            }
            // count × mass in the 80-bit format, added to the total unrounded;
            // the sum and the partial mass are each stored as a double.
            const Extended mass = Extended::FromInteger(product) * Extended::FromDouble(element.atomicMass);
            total = ToDouble(Extended::FromDouble(total) + mass);
            const double partial = ToDouble(mass);
            const std::string shownCount =
                grouped ? IntegerToText(static_cast<std::int32_t>(product)) : texts.counts[static_cast<std::size_t>(slot)];
            expected.partialEntries.emplace_back(" calcul partiel de  M {" + symbol + (slot == 0 ? "}X " : "}  X ") +
                                                 shownCount + "=" +
                                                 RealToText(Extended::FromDouble(partial), FloatStyle::General, 6, 3));
        }
    }
    expected.totalText = RealToText(Extended::FromDouble(total), FloatStyle::Fixed, 6, 1);
    return expected;
}

bool SameOutcome(const MolarMassOutcome& a, const MolarMassOutcome& b)
{
    return a.totalText == b.totalText && a.partialEntries == b.partialEntries && a.closingLines == b.closingLines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto fields = fuzz::SplitFields(fuzz::AsText(data, size), 2 * SlotCount + 2);
    FormulaTexts texts;
    for (std::size_t slot = 0; slot < SlotCount; ++slot) {
        texts.symbols[slot] = fields[2 * slot];
        texts.counts[slot] = fields[2 * slot + 1];
    }
    texts.multiplier = fields[2 * SlotCount];
    SetDecimalMark(fuzz::MarkFromField(fields[2 * SlotCount + 1]));

    const Expected expected = Recalculate(texts);
    MolarMassOutcome outcome;
    try {
        outcome = CalculateMolarMass(texts);
    } catch (const ConversionError& error) {
        Check(expected.failure.has_value(), "the calculation fails only on a rejected count");
        Check(*expected.failure == error.what(), "the failure is that of the first rejected count", error.what());
        return 0;
    }
    Check(!expected.failure.has_value(), "a rejected count ends the calculation", expected.failure.value_or(""));
    Check(outcome.partialEntries == expected.partialEntries, "one partial entry per match, as calculated");
    Check(outcome.totalText == expected.totalText, "the total is the sum of the partial masses", outcome.totalText);
    Check(outcome.closingLines[3] == "on trouve M =" + expected.totalText + " g/mol", "the closing line shows the total",
          outcome.closingLines[3]);

    const MolarMassReset reset = ResetMolarMassCalculation();
    Check(reset.texts == FormulaTexts{{}, {"0", "0", "0", "0", "0"}, "0"} && reset.resultText == "0",
          "a reset gives empty symbols and zeros");
    Check(SameOutcome(CalculateMolarMass(texts), outcome), "the outcome depends on the eleven texts alone");
    return 0;
}
