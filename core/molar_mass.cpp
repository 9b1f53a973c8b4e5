#include "core/molar_mass.h"

#include "core/element_table.h"
#include "core/number_text.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <optional>

namespace dosivane {
namespace {

constexpr std::string_view PartialLineStart = " calcul partiel de  M {";
constexpr std::string_view FirstSlotSeparator = "}X ";
constexpr std::string_view OtherSlotSeparator = "}  X ";
constexpr std::string_view Rule = "_____________________________________________";

// Slots 4 and 5 form the bracketed group; the multiplier applies to them only
// when it is 2 or more.
bool IsMultiplied(std::size_t slotIndex, std::int32_t multiplier)
{
    return slotIndex >= 3 && multiplier >= 2;
}

// count x multiplier, or nothing when the product leaves the 32-bit range.
std::optional<std::int32_t> EffectiveCount(std::int32_t count, std::int32_t multiplier, bool multiplied)
{
    if (!multiplied)
        return count;
    const std::int64_t product = std::int64_t{count} * multiplier;
    if (product < std::numeric_limits<std::int32_t>::min() || product > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(product);
}

} // namespace

MolarMassOutcome CalculateMolarMass(const FormulaTexts& texts)
{
    // Every count is converted before anything else, so a rejected count
    // leaves nothing half-done.
    std::array<std::int32_t, SlotCount> counts{};
    for (std::size_t slot = 0; slot < SlotCount; ++slot)
        counts[slot] = TextToInteger(texts.counts[slot]);
    const std::int32_t multiplier = TextToInteger(texts.multiplier);

    MolarMassOutcome outcome;
    double total = 0;
    for (std::size_t slot = 0; slot < SlotCount; ++slot) {
        const std::string& symbol = texts.symbols[slot];
        // Every entry is compared, a match does not end the slot's scan.
        for (int index = 1; index <= ElementCount; ++index) {
            const Element& element = ElementAt(index);
            if (symbol != element.symbol)
                continue;
            // One guarded unit per match: a failure becomes a failure mark
            // and the scan goes on. Only what was added before it stays.
            try {
                const bool multiplied = IsMultiplied(slot, multiplier);
                const std::optional<std::int32_t> effective = EffectiveCount(counts[slot], multiplier, multiplied);
                if (!effective) {
                    outcome.partialEntries.emplace_back(FailureMark{});
                    continue;
                }
                const std::string effectiveText = IntegerToText(*effective);
                const double count = ToDouble(TextToReal(effectiveText));
                // The product goes into the sum unrounded; only the sum is
                // stored as a double.
                const Extended product = Extended::FromDouble(count) * Extended::FromDouble(element.atomicMass);
                total = ToDouble(Extended::FromDouble(total) + product);
                const double partialMass = ToDouble(product);

                std::string line{PartialLineStart};
                line += symbol;
                line += slot == 0 ? FirstSlotSeparator : OtherSlotSeparator;
                line += multiplied ? effectiveText : texts.counts[slot];
                line += '=';
                line += RealToText(Extended::FromDouble(partialMass), FloatStyle::General, 6, 3);
                outcome.partialEntries.emplace_back(std::move(line));
            } catch (const std::exception&) {
                outcome.partialEntries.emplace_back(FailureMark{});
            }
        }
    }

    outcome.totalText = RealToText(Extended::FromDouble(total), FloatStyle::Fixed, 6, 1);
    outcome.closingLines = {
        std::string{Rule},
        " en additionnant les résultats partiels ",
        " et en arrondissant au dixième ",
        "on trouve M =" + outcome.totalText + " g/mol",
        std::string{Rule},
    };
    return outcome;
}

MolarMassReset ResetMolarMassCalculation()
{
    MolarMassReset reset;
    const std::string zero = IntegerToText(0);
    reset.texts.counts.fill(zero);
    reset.texts.multiplier = zero;
    reset.resultText = zero;
    reset.openingLines = {" vous trouverez ici le détail des calculs ", "effectués par l ordinateur"};
    return reset;
}

} // namespace dosivane
