// Molar mass of an entity of at most five element slots: slots 1 to 3 hold
// single elements, slots 4 and 5 a bracketed group repeated `multiplier` times,
// e.g. Cu 1, S 1, O 4, ( H 2, O 1 ) 5. The result comes with the exact lines of
// the calculation log the molar-mass window shows.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dosivane {

inline constexpr int SlotCount = 5;

// The eleven texts of the molar-mass window, exactly as its fields hold them.
// Index 0 is slot 1.
struct FormulaTexts {
    std::array<std::string, SlotCount> symbols;
    std::array<std::string, SlotCount> counts;
    std::string multiplier;

    bool operator==(const FormulaTexts&) const = default;
};

// Stands in the partial entries for a match whose work failed; the window shows
// FailureNotice for it.
struct FailureMark {
    bool operator==(const FailureMark&) const = default;
};
using PartialEntry = std::variant<std::string, FailureMark>;

inline constexpr std::string_view FailureNotice = "attention erreur";

struct MolarMassOutcome {
    std::string totalText;                      // rounded to the tenth, for the result field
    std::vector<PartialEntry> partialEntries;   // one per match, in scan order
    std::array<std::string, 5> closingLines;
};

// Converts the five counts then the multiplier with TextToInteger (the first
// rejected text ends the calculation with its ConversionError, nothing is
// produced), then compares each slot's symbol with every table entry, case-
// sensitive and untrimmed, and adds count x atomic mass for every match.
// A match whose count times the multiplier leaves the 32-bit range yields a
// FailureMark and adds nothing.
MolarMassOutcome CalculateMolarMass(const FormulaTexts& texts);

// The texts of a fresh calculation: empty symbols, "0" for the counts, the
// multiplier and the result, and the two opening log lines.
struct MolarMassReset {
    FormulaTexts texts;
    std::string resultText;
    std::array<std::string, 2> openingLines;
};
MolarMassReset ResetMolarMassCalculation();

} // namespace dosivane
