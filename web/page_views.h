// The two windows' behaviour for the web page. The core drives a window
// through its view, one call at a time, and a call that shows a box returns
// only once the box is closed. A page cannot wait inside a call, so these
// views record every call as a step, in order, and the page plays the steps
// back (view.js), waiting for each box to close before the next step. The
// boxes are modal, so nothing the pupil does can change a field between the
// start of a handler and its end: the texts the handler reads are taken when
// it starts.
#pragma once

#include "core/molar_mass_view.h"
#include "core/solution.h"
#include "core/uncaught_failure_text.h"

#include <emscripten/val.h>

#include <string>

namespace dosivane {

// A handler's steps, each an object with `op` and its values:
//   {op: "box", kind: "plain" | "information" | "error", text}
//   {op: "line", text}                 append a line to the window's log
//   {op: "clearLog"}
//   {op: "mass", scientific, decimal}  the main window's two result fields
//   {op: "clearFields"}                the main window's five fields emptied
//   {op: "formula", texts: [11]}       the molar-mass window's fields, in
//                                      FormulaTexts order: symbols, counts,
//                                      multiplier
//   {op: "total", text}                the molar-mass window's result field
// A failure that escapes the handler ends it with an error box, as the
// desktop's failure guard does.
class Steps {
public:
    Steps();
    void Add(emscripten::val step) { steps_.call<void>("push", step); }
    // Runs `handler` as the desktop runs an event handler: a std::exception
    // it throws ends it, and the error box with its message is the last step.
    template <typename Handler>
    emscripten::val Run(Handler handler)
    {
        try {
            handler();
        } catch (const std::exception& failure) {
            AddBox("error", UncaughtFailureText(failure.what()));
        }
        return steps_;
    }
    void AddBox(const char* kind, const std::string& text);
    void AddText(const char* op, const std::string& text);
    void AddOp(const char* op);

private:
    emscripten::val steps_;
};

// Form2's handlers: its state lives here, from the page's start to its end.
class SolutionWindow {
public:
    // " valider les données", with the three fields' texts as they are.
    emscripten::val Validate(const std::string& concentration, const std::string& volume,
                             const std::string& molarMass);
    // "préparation d'une nouvelle solution".
    emscripten::val Reset();

private:
    SolutionState state_;
};

// Form1's handlers; the window's fields are its only state.
class MolarMassWindow {
public:
    // "VALIDER", with the eleven texts in FormulaTexts order.
    emscripten::val Validate(emscripten::val texts);
    // "commencer un calcul de masse molaire".
    emscripten::val Reset();
};

} // namespace dosivane
