/*
 * Turns one call of a window handler into a JavaScript array of steps. Each Validate or Reset
 * makes a fresh Steps and a recording view over it, then Steps::Run runs the core function on that
 * view and returns the array. The views answer the core's reads from texts copied at the start and
 * push its output calls as steps, so call order becomes playback order. Only the state_ of
 * SolutionWindow lasts from one call to the next.
 */
#include "web/page_views.h"

#include <array>
#include <utility>

namespace dosivane {

using emscripten::val;

Steps::Steps() : steps_(val::array()) {}

void Steps::AddBox(const char* kind, const std::string& text)
{
    val step = val::object();
    step.set("op", "box");
    step.set("kind", kind);
    step.set("text", text);
    Add(step);
}

void Steps::AddText(const char* op, const std::string& text)
{
    val step = val::object();
    step.set("op", op);
    step.set("text", text);
    Add(step);
}

void Steps::AddOp(const char* op)
{
    val step = val::object();
    step.set("op", op);
    Add(step);
}

namespace {

class RecordedSolutionView : public SolutionView {
public:
    RecordedSolutionView(Steps& steps, std::array<std::string, 3> texts) : steps_(steps), texts_(std::move(texts)) {}

    // The Quantity value is the index, so its enumerators must run from 0 to 2 in the order
    // Validate fills the array: concentration, volume, molar mass.
    std::string InputText(Quantity quantity) override { return texts_[static_cast<std::size_t>(quantity)]; }
    void ShowCheckMessage(CheckOutcome outcome) override
    {
        // Any other outcome records no step.
        if (outcome == CheckOutcome::Empty)
            steps_.AddBox("plain", std::string(EmptyInputMessage));
        else if (outcome == CheckOutcome::NotReal)
            steps_.AddBox("information", std::string(NotRealInputMessage));
    }
    void ShowMass(const std::string& scientificText, const std::string& decimalText) override
    {
        val step = val::object();
        step.set("op", "mass");
        step.set("scientific", scientificText);
        step.set("decimal", decimalText);
        steps_.Add(step);
    }
    void AppendLogLine(const std::string& line) override { steps_.AddText("line", line); }
    void ClearInputsAndResults() override { steps_.AddOp("clearFields"); }
    void ClearLog() override { steps_.AddOp("clearLog"); }

private:
    // Held by reference, so the Steps must outlive the view; the handlers declare it first.
    Steps& steps_;
    std::array<std::string, 3> texts_; // in Quantity order
};

class RecordedMolarMassView : public MolarMassView {
public:
    RecordedMolarMassView(Steps& steps, FormulaTexts formula) : steps_(steps), formula_(std::move(formula)) {}

    // Gives the texts passed at construction, even after ShowFormula has recorded new ones.
    FormulaTexts Formula() override { return formula_; }
    void ShowFormula(const FormulaTexts& texts) override
    {
        // Flat layout: the eleven texts make SlotCount 5, so symbols take 0 to 4, counts 5 to 9
        // and the multiplier 10.
        val fields = val::array();
        for (const std::string& symbol : texts.symbols)
            fields.call<void>("push", symbol);
        for (const std::string& count : texts.counts)
            fields.call<void>("push", count);
        fields.call<void>("push", texts.multiplier);
        val step = val::object();
        step.set("op", "formula");
        step.set("texts", fields);
        steps_.Add(step);
    }
    void ShowTotal(const std::string& text) override { steps_.AddText("total", text); }
    void AppendLogLine(const std::string& line) override { steps_.AddText("line", line); }
    void ClearLog() override { steps_.AddOp("clearLog"); }
    void ShowFailureNotice() override { steps_.AddBox("plain", std::string(FailureNotice)); }

private:
    Steps& steps_;
    FormulaTexts formula_;
};

} // namespace

val SolutionWindow::Validate(const std::string& concentration, const std::string& volume, const std::string& molarMass)
{
    Steps steps;
    RecordedSolutionView view(steps, {concentration, volume, molarMass});
    // The returned val is a handle to the JavaScript array, so the steps survive the local Steps.
    return steps.Run([&] { ValidateSolution(state_, view); });
}

val SolutionWindow::Reset()
{
    Steps steps;
    RecordedSolutionView view(steps, {});
    return steps.Run([&] { ResetSolution(state_, view); });
}

val MolarMassWindow::Validate(val texts)
{
    FormulaTexts formula;
    // Reads the layout ShowFormula writes: slot 2 takes its symbol from texts[2] and its count
    // from texts[7].
    for (std::size_t slot = 0; slot < SlotCount; ++slot) {
        formula.symbols[slot] = texts[slot].as<std::string>();
        formula.counts[slot] = texts[SlotCount + slot].as<std::string>();
    }
    formula.multiplier = texts[2 * SlotCount].as<std::string>();
    Steps steps;
    RecordedMolarMassView view(steps, std::move(formula));
    return steps.Run([&] { ValidateMolarMass(view); });
}

val MolarMassWindow::Reset()
{
    Steps steps;
    RecordedMolarMassView view(steps, {});
    return steps.Run([&] { ResetMolarMass(view); });
}

} // namespace dosivane
