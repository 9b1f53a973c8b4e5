// Solution preparation: the mass m = c x V x M of solid solute to weigh, with
// its 21-line account. The calculation drives its window through SolutionView,
// one call at a time, so that a failure leaves on screen exactly what was
// already shown.
#pragma once

#include <string>
#include <string_view>

#include "core/extended.h"
#include "core/store_as_double.h"

namespace dosivane {

enum class Quantity { Concentration, Volume, MolarMass };
enum class CheckOutcome { Empty, NotReal, Valid };

inline constexpr std::string_view EmptyInputMessage = "il faut entrer des nombres réels";
inline constexpr std::string_view NotRealInputMessage =
    "erreur  de dépassement de capacité;vous n avez pas entré un nombre réel;";

struct SolutionState {
    double c = 0; // mol/L
    double V = 0; // L
    double M = 0; // g/mol
    double m = 0; // g
    double n = 0; // mol
    std::string cText;
    std::string VText;
    std::string MText;
    std::string nText;
    std::string mScientificText;
    std::string mDecimalText;
};

// The window side of the calculation. Each call returns when the window has
// done what it asks (a message has been dismissed, a line appended).
class SolutionView {
public:
    virtual ~SolutionView() = default;
    virtual std::string InputText(Quantity quantity) = 0;
    virtual void ShowCheckMessage(CheckOutcome outcome) = 0;
    virtual void ShowMass(const std::string& scientificText, const std::string& decimalText) = 0;
    virtual void AppendLogLine(const std::string& line) = 0;
    virtual void ClearInputsAndResults() = 0;
    virtual void ClearLog() = 0;
};

// Empty for a text of zero characters, Valid exactly when TextToReal accepts
// the text, NotReal otherwise (a text of blanks included).
CheckOutcome CheckRealText(std::string_view text);

// Checks one text and has the view show the message of a non-Valid outcome.
// It only warns: the caller goes on in every case.
void verif(std::string_view text, SolutionView& view);

// Reads, checks and converts c, V and M in that order, shows m, then appends
// the 21 log lines. Throws ConversionError or OverflowError at the step where
// the failure arises; what was done before stays done.
void ValidateSolution(SolutionState& state, SolutionView& view);

// Zeroes the state, empties the five fields and replaces the log by the four
// reset lines. Never fails.
void ResetSolution(SolutionState& state, SolutionView& view);

} // namespace dosivane
