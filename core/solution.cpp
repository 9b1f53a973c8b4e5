#include "core/solution.h"

#include "core/number_text.h"

#include <array>
#include <initializer_list>

namespace dosivane {
namespace {

const std::string LongRule(55, '_');
const std::string ShortRule = std::string(54, '_') + ' ';

struct QuantityFields {
    Quantity quantity;
    double SolutionState::*value;
    std::string SolutionState::*text;
    int precision;
};

// The order of validation: c, then V, then M. V and M are shown with three
// significant digits only, while the calculation keeps their full value.
constexpr std::array<QuantityFields, 3> Inputs{{
    {Quantity::Concentration, &SolutionState::c, &SolutionState::cText, 7},
    {Quantity::Volume, &SolutionState::V, &SolutionState::VText, 3},
    {Quantity::MolarMass, &SolutionState::M, &SolutionState::MText, 3},
}};

} // namespace

CheckOutcome CheckRealText(std::string_view text)
{
    if (text.empty())
        return CheckOutcome::Empty;
    try {
        TextToReal(text);
        return CheckOutcome::Valid;
    } catch (const ConversionError&) {
        return CheckOutcome::NotReal;
    }
}

void verif(std::string_view text, SolutionView& view)
{
    const CheckOutcome outcome = CheckRealText(text);
    if (outcome != CheckOutcome::Valid)
        view.ShowCheckMessage(outcome);
}

void ValidateSolution(SolutionState& state, SolutionView& view)
{
    for (const QuantityFields& input : Inputs) {
        const std::string text = view.InputText(input.quantity);
        verif(text, view);
        // The check only warns: a bad text fails here with its ConversionError.
        state.*input.value = StoreAsDouble(TextToReal(text));
        state.*input.text = RealToText(Extended::FromDouble(state.*input.value), FloatStyle::General, input.precision, 3);
    }

    // m is formed from c, V and M in extended precision, not from the rounded n.
    const Extended cV = Extended::FromDouble(state.c) * Extended::FromDouble(state.V);
    state.m = StoreAsDouble(cV * Extended::FromDouble(state.M));
    state.mScientificText = RealToText(Extended::FromDouble(state.m), FloatStyle::Scientific, 4, 2);
    state.mDecimalText = RealToText(Extended::FromDouble(state.m), FloatStyle::Fixed, 6, 3);
    view.ShowMass(state.mScientificText, state.mDecimalText);

    view.AppendLogLine("voici le détail des calculs effectués par l ordinateur");
    view.AppendLogLine(LongRule);
    view.AppendLogLine("vous avez entré le volume de solution  suivant");
    view.AppendLogLine("V=" + state.VText + "L");
    view.AppendLogLine(LongRule);
    view.AppendLogLine("vous avez choisi la concentration suivante:");
    view.AppendLogLine(" c =" + state.cText + "mol/L");

    // c x V can overflow while c x V x M does not (M below 1): lines 1 to 7
    // are then already shown.
    state.n = StoreAsDouble(cV);
    state.nText = RealToText(Extended::FromDouble(state.n), FloatStyle::General, 6, 3);

    view.AppendLogLine(ShortRule);
    view.AppendLogLine("la quantité de matière est donnée par n = c xV");
    view.AppendLogLine("ici , on a : n=" + state.cText + "mol/L x" + state.VText + "L");
    view.AppendLogLine(" Soit n=" + state.nText + "mol");
    view.AppendLogLine(LongRule);
    view.AppendLogLine("vous avez entré la masse molaire suivante");
    view.AppendLogLine("M=" + state.MText + "g/mol");
    view.AppendLogLine(LongRule);
    view.AppendLogLine("la masse de soluté solide nécessaire est donnée par:");
    view.AppendLogLine(" m = M x n ");
    view.AppendLogLine("ici on a : m =" + state.MText + "g/mol" + "x" + state.nText + "mol");
    view.AppendLogLine("Soit : m = " + state.mScientificText + "g  en notation scientfique normalisée");
    view.AppendLogLine("ou m =" + state.mDecimalText + " g en notation décimale");
    view.AppendLogLine("vous pouvez utiliser la calculatrice de windows pour vérifier les calculs");
}

void ResetSolution(SolutionState& state, SolutionView& view)
{
    state.c = state.V = state.M = state.m = 0;
    for (std::string* text : {&state.cText, &state.VText, &state.MText, &state.nText, &state.mScientificText,
                              &state.mDecimalText})
        text->clear();
    view.ClearInputsAndResults();
    view.ClearLog();
    view.AppendLogLine("Remarque préliminaire");
    view.AppendLogLine("le séparateur pour les nombres décimaux");
    view.AppendLogLine("est soit la virgule soit le point");
    view.AppendLogLine("suivant les ordinateurs.");
}

} // namespace dosivane
