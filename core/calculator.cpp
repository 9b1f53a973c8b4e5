#include "core/calculator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/decimal_text.h"
#include "core/decimal_to_extended.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "core/store_as_double.h"

namespace dosivane {

namespace {

// Parentheses open at once. The parser recurses once per level, and a
// pupil's expression needs a handful: the limit keeps the stack small
// wherever the core runs (a browser's WebAssembly stack included).
constexpr int kMaxDepth = 32;

// A value's decimal exponent lies within the text's length of its number's
// written exponent; the 80-bit range spans decimal exponents -4951 to 4932.
constexpr std::int64_t kExponentMargin = 10000;

[[noreturn]] void Fail(const std::string& message)
{
    throw ExpressionError(message);
}

// A piece of the expression as a message shows it.
std::string Quoted(std::string_view text)
{
    return "« " + std::string(text) + " »";
}

enum class TokenKind { Number, Plus, Minus, Times, Divide, Open, Close, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text; // as typed, for the messages
};

struct Symbol {
    std::string_view text;
    TokenKind kind;
};

constexpr Symbol kSymbols[] = {
    {"+", TokenKind::Plus},   {"-", TokenKind::Minus},  {"−", TokenKind::Minus}, {"*", TokenKind::Times},
    {"×", TokenKind::Times},  {"/", TokenKind::Divide}, {"÷", TokenKind::Divide}, {"(", TokenKind::Open},
    {")", TokenKind::Close},
};

constexpr std::string_view kUnicodeMinus = "−";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The whole UTF-8 sequence of the character at the start of `text`, or
// nothing when the bytes are not a well-formed printable character, so that
// a message never holds broken UTF-8.
std::optional<std::string_view> LeadingCharacter(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(0);
    if (lead >= 0x20 && lead < 0x7F)
        return text.substr(0, 1);
    // The length of the sequence and the range of its second byte, which
    // excludes overlong forms, surrogates and values beyond U+10FFFF.
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return std::nullopt;
    }
    if (byte(1) < low || byte(1) > high)
        return std::nullopt;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return std::nullopt;
    }
    return text.substr(0, length);
}

// Splits an expression into numbers, operators and parentheses, spaces
// between them skipped.
class Lexer {
public:
    Lexer(std::string_view text, char mark) : text_(text), mark_(mark) {}

    Token Next()
    {
        while (!text_.empty() && text_.front() == ' ')
            text_.remove_prefix(1);
        if (text_.empty())
            return {};
        const std::size_t numberSize = NumberSize();
        if (numberSize > 0)
            return Take(TokenKind::Number, numberSize);
        for (const Symbol& symbol : kSymbols) {
            if (text_.starts_with(symbol.text))
                return Take(symbol.kind, symbol.text.size());
        }
        const std::optional<std::string_view> character = LeadingCharacter(text_);
        Fail(character ? "Caractère inconnu : " + Quoted(*character) : "Caractère inconnu");
    }

private:
    // A number runs over digits, decimal marks (the other one too, so that
    // "1.5" where "," is the mark fails as a whole number) and exponent
    // letters, with a sign right after an exponent letter. ReadNumber judges
    // the whole run.
    bool InNumber(char c) const { return IsDigit(c) || c == '.' || c == ',' || c == mark_ || c == 'E' || c == 'e'; }

    std::size_t NumberSize() const
    {
        std::size_t size = 0;
        while (size < text_.size()) {
            if (InNumber(text_[size])) {
                ++size;
                continue;
            }
            const bool afterExponentLetter = size > 0 && (text_[size - 1] == 'E' || text_[size - 1] == 'e');
            const std::size_t sign = afterExponentLetter ? SignSize(text_.substr(size)) : 0;
            if (sign == 0)
                break;
            size += sign;
        }
        return size;
    }

    // The size of the "+", "-" or "−" at the start of `text`, 0 for none.
    static std::size_t SignSize(std::string_view text)
    {
        if (text.starts_with('+') || text.starts_with('-'))
            return 1;
        return text.starts_with(kUnicodeMinus) ? kUnicodeMinus.size() : 0;
    }

    Token Take(TokenKind kind, std::size_t size)
    {
        const Token token{kind, text_.substr(0, size)};
        text_.remove_prefix(size);
        return token;
    }

    std::string_view text_;
    char mark_;
};

// The syntax of a number: digits with an optional mark and fraction digits,
// at least one digit in all, then an optional exponent: "E" or "e", an
// optional sign and at least one digit. Its exponent may have any number of
// digits: beyond the text's length and a margin, every non-zero value is
// out of the 80-bit range either way, so the exponent saturates there and
// DecimalToExtended finds the overflow or the zero. Fails at the first
// thing out of place, in reading order.
detail::DecimalText ReadNumber(std::string_view text, char mark)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };
    const auto unreadable = [&] {
        std::string message = "Nombre illisible : " + Quoted(text);
        const char otherMark = mark == ',' ? '.' : ',';
        if (text.find(otherMark) != std::string_view::npos)
            message += ", le séparateur décimal est " + Quoted(std::string_view(&mark, 1));
        Fail(message);
    };

    detail::DecimalText number;
    number.integerDigits = digits();
    if (i < text.size() && text[i] == mark) {
        ++i;
        number.fractionDigits = digits();
    }
    if (number.integerDigits.empty() && number.fractionDigits.empty())
        unreadable();
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        } else if (text.substr(i).starts_with(kUnicodeMinus)) {
            negative = true;
            i += kUnicodeMinus.size();
        }
        const std::string_view exponentDigits = digits();
        if (exponentDigits.empty())
            Fail("Exposant incomplet : " + Quoted(text.substr(0, i)));
        const std::int64_t limit = static_cast<std::int64_t>(text.size()) + kExponentMargin;
        for (const char digit : exponentDigits)
            exponent = std::min(limit, exponent * 10 + (digit - '0'));
        if (negative)
            exponent = -exponent;
    }
    if (i != text.size())
        unreadable();
    number.exponent = exponent - static_cast<std::int64_t>(number.fractionDigits.size());
    return number;
}

// The operations of an expression in the order they are made (postfix):
// a number pushes its value, Negate changes the sign of the last value, and
// the others replace the last two values by their result.
enum class Operation { Number, Add, Subtract, Multiply, Divide, Negate };

struct Step {
    Operation operation;
    std::string_view number; // as typed, for Operation::Number
};

// A recursive-descent parser that checks the whole syntax and lists the
// operations, computing nothing, so that a syntax error is reported before
// any value's failure:
//   sum     = product { ("+" | "−") product }
//   product = signed { ("×" | "÷") signed }
//   signed  = { "+" | "−" } primary
//   primary = number | "(" sum ")"
class Parser {
public:
    Parser(std::string_view expression, char mark) : lexer_(expression, mark), mark_(mark) { Advance(); }

    std::vector<Step> Parse()
    {
        if (current_.kind == TokenKind::End)
            Fail("Expression vide");
        Sum();
        if (current_.kind == TokenKind::Close)
            Fail("Parenthèse ouvrante manquante");
        if (current_.kind != TokenKind::End)
            Fail("Opérateur manquant avant " + Quoted(current_.text));
        return std::move(steps_);
    }

private:
    void Advance() { current_ = lexer_.Next(); }

    void Sum()
    {
        Product();
        while (current_.kind == TokenKind::Plus || current_.kind == TokenKind::Minus) {
            const Operation operation = current_.kind == TokenKind::Minus ? Operation::Subtract : Operation::Add;
            Advance();
            Product();
            steps_.push_back({operation, {}});
        }
    }

    void Product()
    {
        Signed();
        while (current_.kind == TokenKind::Times || current_.kind == TokenKind::Divide) {
            const Operation operation = current_.kind == TokenKind::Divide ? Operation::Divide : Operation::Multiply;
            Advance();
            Signed();
            steps_.push_back({operation, {}});
        }
    }

    void Signed()
    {
        bool negative = false;
        while (current_.kind == TokenKind::Plus || current_.kind == TokenKind::Minus) {
            negative = negative != (current_.kind == TokenKind::Minus);
            Advance();
        }
        Primary();
        if (negative)
            steps_.push_back({Operation::Negate, {}});
    }

    void Primary()
    {
        const Token token = current_;
        switch (token.kind) {
        case TokenKind::Number:
            ReadNumber(token.text, mark_);
            steps_.push_back({Operation::Number, token.text});
            Advance();
            return;
        case TokenKind::Open:
            Parenthesized();
            return;
        case TokenKind::End:
            Fail("Expression incomplète");
        default:
            Fail("Nombre manquant avant " + Quoted(token.text));
        }
    }

    void Parenthesized()
    {
        if (++depth_ > kMaxDepth)
            Fail("Trop de parenthèses imbriquées");
        Advance();
        Sum();
        if (current_.kind == TokenKind::End)
            Fail("Parenthèse fermante manquante");
        if (current_.kind != TokenKind::Close)
            Fail("Opérateur manquant avant " + Quoted(current_.text));
        Advance();
        --depth_;
    }

    Lexer lexer_;
    char mark_;
    Token current_;
    int depth_ = 0;
    std::vector<Step> steps_;
};

// Every operand is finite, and a division by zero is refused before it is
// made, so an infinite result is an overflow.
Extended Finite(Extended value)
{
    if (value.IsInfinite())
        Fail("Résultat trop grand");
    return value;
}

// The value of a number ReadNumber accepts.
Extended NumberValue(std::string_view text, char mark)
{
    const std::optional<Extended> value = detail::DecimalToExtended(ReadNumber(text, mark));
    if (!value)
        Fail("Nombre trop grand : " + Quoted(text));
    return *value;
}

// Makes the operations in order. The values waiting for an operator are
// few: a sum's and a product's per level of parentheses.
Extended Evaluate(const std::vector<Step>& steps, char mark)
{
    std::vector<Extended> values;
    for (const Step& step : steps) {
        if (step.operation == Operation::Number) {
            values.push_back(NumberValue(step.number, mark));
            continue;
        }
        if (step.operation == Operation::Negate) {
            values.back() = -values.back();
            continue;
        }
        const Extended right = values.back();
        values.pop_back();
        Extended& left = values.back();
        switch (step.operation) {
        case Operation::Add:
            left = Finite(left + right);
            break;
        case Operation::Subtract:
            left = Finite(left + -right);
            break;
        case Operation::Multiply:
            left = Finite(left * right);
            break;
        case Operation::Divide:
            if (right.IsZero())
                Fail("Division par zéro");
            left = Finite(left / right);
            break;
        case Operation::Number:
        case Operation::Negate:
            break;
        }
    }
    return values.back();
}

} // namespace

std::string EvaluateExpression(std::string_view expression, char decimalMark)
{
    const std::vector<Step> steps = Parser(expression, decimalMark).Parse();
    const Extended value = Evaluate(steps, decimalMark);
    double stored = 0;
    try {
        stored = StoreAsDouble(value);
    } catch (const OverflowError&) {
        Fail("Résultat trop grand");
    }
    return RealToText(Extended::FromDouble(stored), FloatStyle::General, 15, 0, decimalMark);
}

} // namespace dosivane
