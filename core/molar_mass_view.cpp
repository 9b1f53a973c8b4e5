#include "core/molar_mass_view.h"

#include <exception>
#include <variant>

namespace dosivane {

void ValidateMolarMass(MolarMassView& view)
{
    // A rejected count ends the validation here, before anything is shown.
    const MolarMassOutcome outcome = CalculateMolarMass(view.Formula());

    for (const PartialEntry& entry : outcome.partialEntries) {
        // Appending a line belongs to its match's guarded unit: a failure
        // there is reported like a failed match, and the next entry follows.
        bool appended = false;
        if (const auto* line = std::get_if<std::string>(&entry)) {
            try {
                view.AppendLogLine(*line);
                appended = true;
            } catch (const std::exception&) {
            }
        }
        if (!appended)
            view.ShowFailureNotice();
    }
    view.ShowTotal(outcome.totalText);
    for (const std::string& line : outcome.closingLines)
        view.AppendLogLine(line);
}

void ResetMolarMass(MolarMassView& view)
{
    const MolarMassReset reset = ResetMolarMassCalculation();
    view.ClearLog();
    for (const std::string& line : reset.openingLines)
        view.AppendLogLine(line);
    view.ShowFormula(reset.texts);
    view.ShowTotal(reset.resultText);
}

} // namespace dosivane
