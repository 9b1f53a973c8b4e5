// EvaluateExpression on any expression, then "," on a second line for a comma
// as the decimal mark. It returns a text or throws ExpressionError with a
// message, nothing else. The text is a number: evaluated again it shows
// itself (or, rounded up past the largest double by its 15 digits, is too
// large). An expression with neither "." nor "," gives the same outcome with
// either mark, the mark of the text aside.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/calculator.h"
#include "fuzz/fuzz_support.h"

using namespace dosivane;
using fuzz::Check;

namespace {

struct Outcome {
    bool failed = false;
    std::string text; // the result, or the failure's message
};

Outcome Evaluate(std::string_view expression, char mark)
{
    try {
        return {false, EvaluateExpression(expression, mark)};
    } catch (const ExpressionError& failure) {
        Check(failure.what()[0] != '\0', "a failure has a message", expression);
        return {true, failure.what()};
    } catch (...) {
        fuzz::Fail("only ExpressionError escapes", expression);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto fields = fuzz::SplitFields(fuzz::AsText(data, size), 2);
    const std::string& expression = fields[0];
    const char mark = fuzz::MarkFromField(fields[1]);

    const Outcome outcome = Evaluate(expression, mark);
    if (!outcome.failed) {
        const Outcome again = Evaluate(outcome.text, mark);
        std::string largestDouble = "1.79769313486232E308";
        largestDouble[1] = mark;
        const bool largest = outcome.text.find(largestDouble) != std::string::npos;
        Check(again.failed ? largest && again.text == "Résultat trop grand" : again.text == outcome.text,
              "a result evaluates to itself", outcome.text);
    }

    if (expression.find_first_of(".,") == std::string::npos) {
        const char otherMark = mark == ',' ? '.' : ',';
        Outcome other = Evaluate(expression, otherMark);
        if (!other.failed)
            std::replace(other.text.begin(), other.text.end(), otherMark, mark);
        Check(other.failed == outcome.failed && other.text == outcome.text, "the mark changes only the text's mark",
              expression);
    }
    return 0;
}
