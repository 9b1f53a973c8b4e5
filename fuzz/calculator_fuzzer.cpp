// EvaluateExpression on any expression, then "," on a second line for a comma
// as the decimal mark. It returns a text or throws ExpressionError with a
// message, nothing else. The message is short well-formed UTF-8 without a
// control character. The text is a number: evaluated again it shows itself
// (or, rounded up past the largest double by its 15 digits, is too large).
// An expression that ends inside a number's exponent (after its "E" or the
// exponent's sign) fails. An expression with neither "." nor "," gives the
// same outcome with either mark, the mark of the text aside.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculator.h"
#include "fuzz/fuzz_support.h"

using namespace dosivane;
using fuzz::Check;

namespace {

struct Outcome {
    bool failed = false;
    std::string text; // the result, or the failure's message
};

// The code points of well-formed UTF-8, nothing otherwise.
std::optional<std::vector<char32_t>> CodePoints(std::string_view text)
{
    std::vector<char32_t> codePoints;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        char32_t codePoint = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t j = 1; j < length; ++j) {
            const auto next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xC0u) != 0x80u)
                return std::nullopt;
            codePoint = codePoint << 6 | (next & 0x3Fu);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return std::nullopt;
        codePoints.push_back(codePoint);
        i += length;
    }
    return codePoints;
}

// A message fits the page: well-formed UTF-8, at most 100 characters, none
// of them a control or a bidirectional control, which would hide or reorder
// what follows.
void CheckMessage(std::string_view message, std::string_view expression)
{
    const std::optional<std::vector<char32_t>> codePoints = CodePoints(message);
    Check(codePoints.has_value(), "a message is well-formed UTF-8", expression);
    Check(!codePoints->empty() && codePoints->size() <= 100, "a message has 1 to 100 characters", message);
    for (const char32_t c : *codePoints) {
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const bool bidirectional = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
                                   c == 0x200F || c == 0x061C;
        Check(!control && !bidirectional, "a message holds no control character", message);
    }
}

Outcome Evaluate(std::string_view expression, char mark)
{
    try {
        return {false, EvaluateExpression(expression, mark)};
    } catch (const ExpressionError& failure) {
        CheckMessage(failure.what(), expression);
        return {true, failure.what()};
    } catch (...) {
        fuzz::Fail("only ExpressionError escapes", expression);
    }
}

// Whether the expression ends, spaces aside, with an exponent letter or an
// exponent's sign: a sign right after "E" or "e" belongs to the number.
bool EndsInsideAnExponent(std::string_view expression)
{
    constexpr std::string_view kSpaces[] = {
        " ",      "\t",     "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
        "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000",
    };
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (const std::string_view space : kSpaces) {
            if (expression.ends_with(space)) {
                expression.remove_suffix(space.size());
                trimmed = true;
            }
        }
    }
    for (const std::string_view sign : {"+", "-", "−"}) {
        if (expression.ends_with(sign)) {
            expression.remove_suffix(sign.size());
            break;
        }
    }
    return expression.ends_with('E') || expression.ends_with('e');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto fields = fuzz::SplitFields(fuzz::AsText(data, size), 2);
    const std::string& expression = fields[0];
    const char mark = fuzz::MarkFromField(fields[1]);

    const Outcome outcome = Evaluate(expression, mark);
    if (EndsInsideAnExponent(expression))
        Check(outcome.failed, "an expression that ends inside an exponent fails", expression);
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
