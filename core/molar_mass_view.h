// The molar-mass window's behaviour behind the view that shows it: what its
// "VALIDER" and "commencer un calcul de masse molaire" buttons do, step by
// step, so that the desktop window and the web page show the same things in
// the same order.
#pragma once

#include <string>

#include "core/molar_mass.h"

namespace dosivane {

// The window side. Each call returns when the window has done what it asks.
class MolarMassView {
public:
    virtual ~MolarMassView() = default;
    // The eleven texts exactly as the fields hold them.
    virtual FormulaTexts Formula() = 0;
    // Writes the eleven texts into their fields.
    virtual void ShowFormula(const FormulaTexts& texts) = 0;
    // Writes the result field.
    virtual void ShowTotal(const std::string& text) = 0;
    virtual void AppendLogLine(const std::string& line) = 0;
    virtual void ClearLog() = 0;
    // Shows FailureNotice in the plain message box; returns once it is closed.
    virtual void ShowFailureNotice() = 0;
};

// "VALIDER": calculates the formula's molar mass and shows it. A rejected
// count throws its ConversionError before the view shows anything. A failed
// match, or a partial line the view fails to append, shows the failure notice
// and the next entry follows; then the total and the five closing lines.
void ValidateMolarMass(MolarMassView& view);

// "commencer un calcul de masse molaire": the log replaced by the two opening
// lines, the symbols emptied, the counts, the multiplier and the result "0".
// Never fails.
void ResetMolarMass(MolarMassView& view);

} // namespace dosivane
