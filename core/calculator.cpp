#include "core/calculator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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

// A quoted piece of the expression longer than kQuotedHead + 1 +
// kQuotedTail characters shows its first and its last characters around
// "…": a message stays short whatever was pasted, and the end of a number
// (where an exponent is incomplete) stays in view.
constexpr std::size_t kQuotedHead = 20;
constexpr std::size_t kQuotedTail = 9;

bool StartsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u;
}

// A piece of the expression as a message shows it.
std::string Quoted(std::string_view text)
{
    const auto count = static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
    if (count <= kQuotedHead + 1 + kQuotedTail)
        return "« " + std::string(text) + " »";
    // The byte offset of character n, counted from 0.
    const auto offsetOf = [&](std::size_t n) {
        std::size_t seen = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (StartsCharacter(text[i]) && seen++ == n)
                return i;
        }
        return text.size();
    };
    return "« " + std::string(text.substr(0, offsetOf(kQuotedHead))) + "…" +
           std::string(text.substr(offsetOf(count - kQuotedTail))) + " »";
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

// A character of the expression: its code point and its UTF-8 bytes.
struct Character {
    char32_t codePoint;
    std::string_view bytes;
};

// The character at the start of `text`, or nothing when its bytes are not
// well-formed UTF-8, so that a message never holds broken UTF-8.
std::optional<Character> LeadingCharacter(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    if (text.empty())
        return std::nullopt;
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return Character{lead, text.substr(0, 1)};
    // The length of the sequence, the bits of its first byte and the range
    // of its second byte, which excludes overlong forms, surrogates and
    // values beyond U+10FFFF.
    std::size_t length = 0;
    char32_t codePoint = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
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
    for (std::size_t i = 1; i < length; ++i)
        codePoint = codePoint << 6 | (byte(i) & 0x3Fu);
    return Character{codePoint, text.substr(0, length)};
}

// The tab and the Unicode space separators (Zs): what a keyboard, an
// on-screen keyboard or a paste puts between numbers and operators.
bool IsSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Characters that show nothing by themselves or change how the text around
// them is shown: controls, format characters (bidirectional controls among
// them), the other default-ignorable characters, the line and paragraph
// separators, private-use characters and noncharacters.
constexpr CodePointRange kShowsNothing[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F},   {0x3164, 0x3164},   {0xE000, 0xF8FF},   {0xFDD0, 0xFDEF},   {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
};

bool ShowsNothing(char32_t c)
{
    if ((c & 0xFFFE) == 0xFFFE) // U+FFFE, U+FFFF and their like in every plane
        return true;
    return std::any_of(std::begin(kShowsNothing), std::end(kShowsNothing),
                       [c](const CodePointRange& range) { return c >= range.first && c <= range.last; });
}

// `value` in `digits` or more upper-case hexadecimal digits.
std::string Hexadecimal(std::uint32_t value, std::size_t digits)
{
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    std::string text;
    for (; value != 0 || text.size() < digits; value >>= 4)
        text.insert(text.begin(), kHexDigits[value & 0xFu]);
    return text;
}

// The message for a character no token starts with: the character and its
// code point, or its code point alone when it shows nothing, so that an
// invisible character can be seen and a control never reaches the page.
std::string UnknownCharacterMessage(std::string_view text)
{
    const std::optional<Character> character = LeadingCharacter(text);
    if (!character)
        return "Caractère inconnu : octet 0x" + Hexadecimal(static_cast<unsigned char>(text[0]), 2) +
               " (UTF-8 invalide)";
    const std::string codePoint = "U+" + Hexadecimal(character->codePoint, 4);
    if (ShowsNothing(character->codePoint))
        return "Caractère inconnu : " + codePoint;
    return "Caractère inconnu : " + Quoted(character->bytes) + " (" + codePoint + ")";
}

// Splits an expression into numbers, operators and parentheses, spaces
// between them skipped.
class Lexer {
public:
    Lexer(std::string_view text, char mark) : text_(text), mark_(mark) {}

    Token Next()
    {
        for (std::optional<Character> c = LeadingCharacter(text_); c && IsSpace(c->codePoint);
             c = LeadingCharacter(text_))
            text_.remove_prefix(c->bytes.size());
        if (text_.empty())
            return {};
        const std::size_t numberSize = NumberSize();
        if (numberSize > 0)
            return Take(TokenKind::Number, numberSize);
        for (const Symbol& symbol : kSymbols) {
            if (text_.starts_with(symbol.text))
                return Take(symbol.kind, symbol.text.size());
        }
        Fail(UnknownCharacterMessage(text_));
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
        return message;
    };

    detail::DecimalText number;
    number.integerDigits = digits();
    if (i < text.size() && text[i] == mark) {
        ++i;
        number.fractionDigits = digits();
    }
    if (number.integerDigits.empty() && number.fractionDigits.empty())
        Fail(unreadable());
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
        Fail(unreadable());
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

// left operation right, for the four binary operations.
Extended Apply(Operation operation, Extended left, Extended right)
{
    switch (operation) {
    case Operation::Add:
        return Finite(left + right);
    case Operation::Subtract:
        return Finite(left + -right);
    case Operation::Multiply:
        return Finite(left * right);
    case Operation::Divide:
        if (right.IsZero())
            Fail("Division par zéro");
        return Finite(left / right);
    case Operation::Number:
    case Operation::Negate:
        break;
    }
    return left;
}

// Makes the operations in order. The values waiting for an operator are
// few: a sum's and a product's per level of parentheses.
Extended Evaluate(const std::vector<Step>& steps, char mark)
{
    std::vector<Extended> values;
    for (const Step& step : steps) {
        switch (step.operation) {
        case Operation::Number:
            values.push_back(NumberValue(step.number, mark));
            break;
        case Operation::Negate:
            values.back() = -values.back();
            break;
        default: {
            const Extended right = values.back();
            values.pop_back();
            values.back() = Apply(step.operation, values.back(), right);
        }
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
