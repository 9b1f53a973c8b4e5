// Dosivane's core for the web page (view.js): the decimal mark from the
// browser's language, the two windows' handlers, the calculator, the credits
// and the error box's text, reached through embind.
#include "core/calculator.h"
#include "core/credits.h"
#include "core/number_text.h"
#include "core/uncaught_failure_text.h"
#include "web/page_views.h"

#include <emscripten/bind.h>

#include <string>

#define DOSIVANE_TEXT(x) #x
#define DOSIVANE_NUMBER(x) DOSIVANE_TEXT(x)

namespace {

// The page's decimal mark, for the calculator's key.
std::string DecimalMarkOfThePage()
{
    return std::string(1, dosivane::DecimalMark());
}

// The calculator's "=": {value}, the expression's value written with the
// page's decimal mark, or {error}, the French message of what is wrong with
// it, which the calculator shows in place of a box.
emscripten::val Calculate(const std::string& expression)
{
    emscripten::val outcome = emscripten::val::object();
    try {
        outcome.set("value", dosivane::EvaluateExpression(expression, dosivane::DecimalMark()));
    } catch (const dosivane::ExpressionError& error) {
        outcome.set("error", std::string(error.what()));
    }
    return outcome;
}

std::string AboutTextOfThePage()
{
    return dosivane::AboutText("Emscripten " DOSIVANE_NUMBER(__EMSCRIPTEN_major__) "." DOSIVANE_NUMBER(
        __EMSCRIPTEN_minor__) "." DOSIVANE_NUMBER(__EMSCRIPTEN_tiny__) " (projet Emscripten)");
}

} // namespace

EMSCRIPTEN_BINDINGS(dosivane)
{
    using namespace dosivane;
    emscripten::class_<SolutionWindow>("SolutionWindow")
        .constructor<>()
        .function("validate", &SolutionWindow::Validate)
        .function("reset", &SolutionWindow::Reset);
    emscripten::class_<MolarMassWindow>("MolarMassWindow")
        .constructor<>()
        .function("validate", &MolarMassWindow::Validate)
        .function("reset", &MolarMassWindow::Reset);
    emscripten::function("authorCredit", &AuthorCredit);
    emscripten::function("aboutText", &AboutTextOfThePage);
    emscripten::function("uncaughtFailureText", &UncaughtFailureText);
    emscripten::function("decimalMark", &DecimalMarkOfThePage);
    emscripten::function("calculate", &Calculate);
}

// The page starts the module as the desktop starts the program: the decimal
// mark first of all.
int main()
{
    dosivane::LoadDecimalMark();
}
