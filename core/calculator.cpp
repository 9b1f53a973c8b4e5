#include "core/calculator.h"

#include <cstddef>
#include <optional>

#include "core/decimal_text.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "core/store_as_double.h"

namespace dosivane {

namespace {

// Parentheses open at once. The parser recurses once per level, and a
// pupil's expression needs a handful: the limit keeps the stack small
// wherever the core runs (a browser's WebAssembly stack included).
constexpr int kMaxDepth = 32;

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
    // letters, with a sign right after an exponent letter. TextToReal judges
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

// A recursive-descent parser that computes as it reads:
//   sum     = product { ("+" | "−") product }
//   product = signed { ("×" | "÷") signed }
//   signed  = { "+" | "−" } primary
//   primary = number | "(" sum ")"
class Evaluator {
public:
    Evaluator(std::string_view expression, char mark) : lexer_(expression, mark), mark_(mark) { Advance(); }

    Extended Evaluate()
    {
        if (current_.kind == TokenKind::End)
            Fail("Expression vide");
        const Extended value = Sum();
        if (current_.kind == TokenKind::Close)
            Fail("Parenthèse ouvrante manquante");
        if (current_.kind != TokenKind::End)
            Fail("Opérateur manquant avant " + Quoted(current_.text));
        return value;
    }

private:
    void Advance() { current_ = lexer_.Next(); }

    Extended Sum()
    {
        Extended value = Product();
        while (current_.kind == TokenKind::Plus || current_.kind == TokenKind::Minus) {
            const bool subtract = current_.kind == TokenKind::Minus;
            Advance();
            const Extended operand = Product();
            value = Finite(value + (subtract ? -operand : operand));
        }
        return value;
    }

    Extended Product()
    {
        Extended value = Signed();
        while (current_.kind == TokenKind::Times || current_.kind == TokenKind::Divide) {
            const bool divide = current_.kind == TokenKind::Divide;
            Advance();
            const Extended operand = Signed();
            if (divide && operand.IsZero())
                Fail("Division par zéro");
            value = Finite(divide ? value / operand : value * operand);
        }
        return value;
    }

    Extended Signed()
    {
        bool negative = false;
        while (current_.kind == TokenKind::Plus || current_.kind == TokenKind::Minus) {
            negative = negative != (current_.kind == TokenKind::Minus);
            Advance();
        }
        const Extended value = Primary();
        return negative ? -value : value;
    }

    Extended Primary()
    {
        const Token token = current_;
        switch (token.kind) {
        case TokenKind::Number:
            Advance();
            return Number(token.text);
        case TokenKind::Open:
            return Parenthesized();
        case TokenKind::End:
            Fail("Expression incomplète");
        default:
            Fail("Nombre manquant avant " + Quoted(token.text));
        }
    }

    Extended Parenthesized()
    {
        if (++depth_ > kMaxDepth)
            Fail("Trop de parenthèses imbriquées");
        Advance();
        const Extended value = Sum();
        if (current_.kind == TokenKind::End)
            Fail("Parenthèse fermante manquante");
        if (current_.kind != TokenKind::Close)
            Fail("Opérateur manquant avant " + Quoted(current_.text));
        Advance();
        --depth_;
        return value;
    }

    // Every operand is finite, and a division by zero is refused before it
    // is made, so an infinite result is an overflow.
    static Extended Finite(Extended value)
    {
        if (value.IsInfinite())
            Fail("Résultat trop grand");
        return value;
    }

    Extended Number(std::string_view text) const
    {
        std::string ascii;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.substr(i).starts_with(kUnicodeMinus)) {
                ascii += '-';
                i += kUnicodeMinus.size() - 1;
            } else {
                ascii += text[i];
            }
        }
        try {
            return TextToReal(ascii, mark_);
        } catch (const ConversionError&) {
            // Well formed, so rejected for its size.
            if (detail::ReadDecimalText(ascii, mark_))
                Fail("Nombre trop grand : " + Quoted(text));
            std::string message = "Nombre illisible : " + Quoted(text);
            const char otherMark = mark_ == ',' ? '.' : ',';
            if (text.find(otherMark) != std::string_view::npos)
                message += ", le séparateur décimal est " + Quoted(std::string_view(&mark_, 1));
            Fail(message);
        }
    }

    Lexer lexer_;
    char mark_;
    Token current_;
    int depth_ = 0;
};

} // namespace

std::string EvaluateExpression(std::string_view expression, char decimalMark)
{
    const Extended value = Evaluator(expression, decimalMark).Evaluate();
    double stored = 0;
    try {
        stored = StoreAsDouble(value);
    } catch (const OverflowError&) {
        Fail("Résultat trop grand");
    }
    return RealToText(Extended::FromDouble(stored), FloatStyle::General, 15, 0, decimalMark);
}

} // namespace dosivane
