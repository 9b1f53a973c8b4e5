/*
 * Checks the conversions between text and numbers in both directions, for 32-bit integers and for
 * 80-bit reals. The reading tests walk tables whose rows give a text and either its value or
 * nullopt, which stands for a ConversionError with its exact message. Rows for reals are written
 * for the mark "." and run again with the marks swapped, so one table serves both marks. The
 * process-wide decimal mark is state that outlives a test, so the fixture puts it back each time.
 * The last test adds huge, binary and random texts.
 */
#include "core/number_text.h"

#include "extended_bits.h"

#include <array>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dosivane {
namespace {

// The same text written for the other mark: "." and "," change places.
std::string SwapMarks(std::string_view text)
{
    std::string swapped(text);
    for (char& c : swapped) {
        // One pass with an else keeps a character that has just become a comma from being turned
        // back: "1.5,3" gives "1,5.3".
        if (c == '.')
            c = ',';
        else if (c == ',')
            c = '.';
    }
    return swapped;
}

using test::Bits;
using test::X;
using test::kLargestExtended;
using test::kSmallestSubnormalExtended;
using test::TableValue;

// Checks that `text` reads as `expected`, or fails with the exact message.
void ExpectReal(std::string_view text, char mark, std::optional<Extended> expected)
{
    SCOPED_TRACE("text '" + std::string(text) + "', mark '" + std::string(1, mark) + "'");
    if (expected) {
        // Both sides go through Bits, so a mismatch is printed in the same notation for the value
        // read and the value expected.
        EXPECT_EQ(Bits(TextToReal(text, mark)), Bits(*expected));
        return;
    }
    // Reaching ADD_FAILURE means that no exception came. An exception of another type is not
    // caught here and fails the whole test.
    try {
        const Extended value = TextToReal(text, mark);
        ADD_FAILURE() << "read as " << Bits(value);
    } catch (const ConversionError& error) {
        // what() ends at the first NUL of the text.
        EXPECT_STREQ(error.what(), ("'" + std::string(text) + "' is not a valid floating point value").c_str());
    }
}

// Each test gets its own fixture object, so the mark is saved before the test body runs and
// restored after it, also when an assertion has failed.
class NumberTextTest : public testing::Test {
protected:
    void TearDown() override { SetDecimalMark(savedMark_); }

private:
    // The initializer runs while the fixture is constructed, before the body can call
    // SetDecimalMark.
    char savedMark_ = DecimalMark();
};

// Leading blanks are skipped, but a trailing blank or a tab is rejected. "$", "x" and "0x" in
// either case introduce hexadecimal, which takes no sign and is read as a 32-bit pattern:
// $FFFFFFFF is -1. Leading zeros do not count towards the width, so $0FFFFFFFF is -1 too, while
// $100000000 needs a 33rd bit and is rejected. Decimal texts must lie within the signed range, so
// 2147483648 fails although $80000000 is accepted.
TEST_F(NumberTextTest, TextToIntegerAcceptsDecimalAndHexadecimalFormsOnly)
{
    struct Row {
        std::string_view text;
        std::optional<std::int32_t> value; // nullopt: the text is rejected
    };
    // The smallest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // a 32-bit int.
    const Row rows[] = {
        {"42", 42}, {"  42", 42}, {"+42", 42}, {"007", 7}, {"42 ", {}},
        {"-0", 0}, {"0", 0},
        {"$1F", 31}, {"x1F", 31}, {"X1f", 31}, {"0x1F", 31}, {"0X1f", 31},
        {"$FFFFFFFF", -1}, {"$0FFFFFFFF", -1}, {"$80000000", -2147483647 - 1}, {"$100000000", {}},
        {"2147483647", 2147483647}, {"2147483648", {}},
        {"-2147483648", -2147483647 - 1}, {"-2147483649", {}}, {"99999999999999999999", {}},
        {"", {}}, {"   ", {}}, {"-", {}}, {"+", {}}, {"$", {}}, {"0x", {}},
        {"1.0", {}}, {"1,0", {}}, {"1e3", {}}, {"- 5", {}}, {"-$10", {}}, {"+0x10", {}},
        {"00x10", {}}, {"12a", {}}, {"\t1", {}}, {"$1G", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("text '" + std::string(row.text) + "'");
        if (row.value) {
            EXPECT_EQ(TextToInteger(row.text), *row.value);
            continue;
        }
        try {
            const std::int32_t value = TextToInteger(row.text);
            ADD_FAILURE() << "read as " << value;
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + std::string(row.text) + "' is not a valid integer value");
        }
    }
}

TEST_F(NumberTextTest, IntegerToTextWritesTheShortestDecimalForm)
{
    EXPECT_EQ(IntegerToText(0), "0");
    EXPECT_EQ(IntegerToText(42), "42");
    EXPECT_EQ(IntegerToText(-7), "-7");
    EXPECT_EQ(IntegerToText(2147483647), "2147483647");
    // The magnitude 2147483648 has no positive 32-bit counterpart, so a conversion that simply
    // negates its int32 argument would overflow here.
    EXPECT_EQ(IntegerToText(-2147483647 - 1), "-2147483648");
}

// A mark without digits reads as zero and keeps its sign, and an exponent letter without digits
// counts as exponent 0, but "E5" has neither digit nor mark and is rejected. The digits are judged
// before the exponent is applied: 1 followed by 4933 zeros exceeds the largest 80-bit value, about
// 1.19E4932, so "E-4933" cannot rescue it, whereas 4932 zeros with "E-4932" give 1.
TEST_F(NumberTextTest, TextToRealReadsTheNearestValueOrFailsWithEitherMark)
{
    struct Row {
        // An owning string, because some rows are built by concatenation and a view of such a
        // temporary would dangle.
        std::string text; // written for the mark "."
        std::optional<TableValue> value; // nullopt: the text is rejected
    };
    // The values that are not doubles are written as their bits: the text
    // of the row is their decimal.
    const Row rows[] = {
        {"63.54", X(0x4004, 0xFE28F5C28F5C28F6)}, {"  63.54  ", X(0x4004, 0xFE28F5C28F5C28F6)},
        {"+.5", 0.5}, {"5.", 5.0}, {"1.5E+2", 150.0}, {"1e3", 1000.0}, {"1E-3", X(0x3FF5, 0x83126E978D4FDF3B)},
        {".", 0.0}, {"  .  ", 0.0}, {"-.", -0.0}, {"-0", -0.0}, {"0E4999", 0.0},
        {"1E", 1.0}, {"1E+", 1.0}, {"1E-", 1.0},
        {"1E499", X(0x4678, 0xC7C265EA160544AC)}, {"1E0500", X(0x467B, 0xF9B2FF649B8695D7)},
        {"1E400", X(0x452F, 0xDA763FC8CB9FF9E6)}, {"1E-400", X(0x3ACE, 0x95FE7E07C91EFAFA)},
        {"1E4999", {}}, {"1E5000", {}},
        {"1,5", {}}, {"1.5.3", {}}, {"1 000", {}}, {"- 5", {}}, {"1e 5", {}},
        {"", {}}, {"   ", {}}, {"E5", {}}, {".E5", 0.0}, {"INF", {}}, {"NAN", {}},
        {"0x10", {}}, {"$10", {}}, {"\t1", {}}, {"1\t", {}}, {"+-1", {}},
        // Beyond 19 digits and far from 10^0 the value is still the nearest one.
        {"123456789012345678901234567890", X(0x405F, 0xC77487FB61B9F077)},
        {"0.1000000000000000000000000000001", X(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
        {"2.5E-4000", X(0x0C18, 0xC34CD067E3060730)},
        {"1.18973149535723176502E4932", kLargestExtended},
        {"1.2E4932", {}},
        // Subnormals round to nearest too; below half the smallest one is zero.
        {"3.6451995318824746025E-4951", kSmallestSubnormalExtended},
        {"1.9E-4951", kSmallestSubnormalExtended}, {"1.8E-4951", 0.0}, {"-1E-4960", -0.0},
        {"1.5E-4950", X(0x0000, 0x0000000000000004)}, // 4 times the smallest subnormal
        // N itself must be finite, whatever the exponent.
        {"1" + std::string(4933, '0') + "E-4933", {}},
        {"1" + std::string(4932, '0') + "E-4932", 1.0},
        {"0." + std::string(4932, '0') + "1", X(0x0000, 0x03CEA0C74B752265)}, // 1E-4933
    };
    for (const Row& row : rows) {
        ExpectReal(row.text, '.', row.value);
        // Rejections carry over as well: the row "1,5" becomes "1.5", which must fail under the
        // mark ",". Rows without a mark run unchanged under both.
        ExpectReal(SwapMarks(row.text), ',', row.value);
    }
}

// The rows show two roundings. The value is first brought to 18 significant digits with ties to
// even, so 10^18 + 5 gives 1E18. The result is then rounded to the requested places with ties away
// from zero, so 0.25 with one decimal gives 0.3. The double nearest 0.35 lies slightly below it
// and gives 0.3 as well.
TEST_F(NumberTextTest, RealToTextWritesEachStyleWithEitherMark)
{
    using enum FloatStyle;
    struct Row {
        TableValue value;
        FloatStyle style;
        // Counts significant digits, for Fixed too: 12345.678 with precision 6 becomes 12345.7
        // before three decimals pad it to 12345.700. A General or Fixed value that needs more
        // integer digits than this switches to an exponent, as 999999.96 does when it rounds up to
        // 1E6.
        int precision;
        // The number of decimals for Fixed and the least number of exponent digits for Scientific;
        // a longer exponent is written in full, as in 1.000E+100.
        int digits;
        std::string_view text; // written for the mark "."
    };
    // Values written as doubles are the doubles the program stores; the
    // others are written as their bits.
    const double inf = std::numeric_limits<double>::infinity();
    // The sign is dropped from NaN, from negative zero and from values that round to zero, such as
    // -0.0004 with three decimals, but it is kept for infinity.
    const Row rows[] = {
        {63.54, General, 6, 3, "63.54"}, {-63.54, General, 6, 3, "-63.54"},
        {0.03, General, 6, 3, "0.03"}, {0.0001, General, 6, 3, "0.0001"},
        {0.00012345, General, 6, 3, "0.00012345"}, {0.000012345, General, 6, 3, "1.2345E-5"},
        {0.00001, General, 6, 3, "1E-5"}, {2.0 / 3.0, General, 6, 3, "0.666667"},
        {123456, General, 6, 3, "123456"}, {1234567, General, 6, 3, "1.23457E6"},
        {1000000, General, 6, 3, "1E6"},
        {0.01, General, 7, 3, "0.01"}, {1.23456789, General, 7, 3, "1.234568"},
        {1000000, General, 7, 3, "1000000"}, {10000000, General, 7, 3, "1E7"},
        {249.7, General, 3, 3, "250"}, {1, General, 3, 3, "1"}, {0.5, General, 3, 3, "0.5"},
        {18.015, General, 3, 3, "18"}, {1234, General, 3, 3, "1.23E3"}, {999.5, General, 3, 3, "1E3"},
        {1000.5, General, 3, 3, "1E3"},
        {249.6783, Fixed, 6, 1, "249.7"}, {249.65, Fixed, 6, 1, "249.7"},
        {249.75, Fixed, 6, 1, "249.8"}, {-249.75, Fixed, 6, 1, "-249.8"},
        {0.25, Fixed, 6, 1, "0.3"}, {0.35, Fixed, 6, 1, "0.3"},
        {999.96, Fixed, 6, 1, "1000.0"}, {999999.96, Fixed, 6, 1, "1E6"},
        {7.491, Fixed, 6, 3, "7.491"}, {0.03, Fixed, 6, 3, "0.030"},
        {0.0005, Fixed, 6, 3, "0.001"}, {0.0004, Fixed, 6, 3, "0.000"}, {-0.0004, Fixed, 6, 3, "0.000"},
        {12345.678, Fixed, 6, 3, "12345.700"}, {1234567, Fixed, 6, 3, "1.23457E6"},
        {7.491, Scientific, 4, 2, "7.491E+00"}, {-7.491, Scientific, 4, 2, "-7.491E+00"},
        {0.749, Scientific, 4, 2, "7.490E-01"}, {0.00000015, Scientific, 4, 2, "1.500E-07"},
        {12345678, Scientific, 4, 2, "1.235E+07"}, {9.9996, Scientific, 4, 2, "1.000E+01"},
        {1e100, Scientific, 4, 2, "1.000E+100"},
        {0.0, General, 6, 3, "0"}, {-0.0, General, 7, 3, "0"}, {-0.0, General, 3, 3, "0"},
        {0.0, Fixed, 6, 1, "0.0"}, {0.0, Fixed, 6, 3, "0.000"}, {-0.0, Fixed, 6, 3, "0.000"},
        {0.0, Scientific, 4, 2, "0.000E+00"},
        {inf, General, 6, 3, "INF"}, {-inf, Fixed, 6, 1, "-INF"}, {inf, Scientific, 4, 2, "INF"},
        {std::numeric_limits<double>::quiet_NaN(), General, 6, 3, "NAN"},
        {-std::numeric_limits<double>::quiet_NaN(), Scientific, 4, 2, "NAN"},
        // Precision is limited to 2..18; Scientific writes at least one
        // exponent digit, and 4 or more exponent digits count as none.
        {249.7, General, 1, 3, "2.5E2"}, {0.1, General, 25, 3, "0.100000000000000006"},
        {7.491, Scientific, 4, 0, "7.491E+0"}, {7.491, Scientific, 4, 3, "7.491E+000"},
        {7.491, Scientific, 4, 4, "7.491E+0"}, {0.0, Scientific, 2, 0, "0.0E+0"},
        {12.5, Fixed, 6, 0, "13"}, {0.05, Fixed, 6, 0, "0"},
        // R itself is rounded to nearest with ties to even.
        {X(0x403A, 0xDE0B6B3A76400050), General, 18, 0, "1E18"}, // 10^18 + 5
        {X(0x403A, 0xDE0B6B3A764000F0), General, 18, 0, "1.00000000000000002E18"}, // 10^18 + 15
        {kLargestExtended, General, 18, 0, "1.18973149535723177E4932"},
        {kSmallestSubnormalExtended, General, 18, 0, "3.6451995318824746E-4951"},
        {X(0x452F, 0xDA763FC8CB9FF9E6), Scientific, 4, 2, "1.000E+400"}, // 1E400
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("value " + Bits(row.value) + ", style " +
                     std::to_string(static_cast<int>(row.style)) + ", precision " + std::to_string(row.precision) +
                     ", digits " + std::to_string(row.digits));
        EXPECT_EQ(RealToText(row.value, row.style, row.precision, row.digits, '.'), row.text);
        // Expecting the same text with its mark exchanged catches a style that writes a fixed "."
        // whatever mark it is given.
        EXPECT_EQ(RealToText(row.value, row.style, row.precision, row.digits, ','), SwapMarks(row.text));
    }
}

TEST_F(NumberTextTest, TheOverloadsWithoutMarkUseTheProcessMark)
{
    // Relies on the process starting with "." and on earlier tests having restored it, so a leaked
    // mark shows up here.
    EXPECT_EQ(DecimalMark(), '.');
    const Extended oneAndAHalf = Extended::FromDouble(1.5);
    EXPECT_EQ(RealToText(oneAndAHalf, FloatStyle::General, 6, 3), "1.5");
    EXPECT_EQ(Bits(TextToReal("1.5")), Bits(oneAndAHalf));
    EXPECT_THROW(TextToReal("1,5"), ConversionError);

    SetDecimalMark(',');
    EXPECT_EQ(DecimalMark(), ',');
    EXPECT_EQ(RealToText(oneAndAHalf, FloatStyle::Fixed, 6, 3), "1,500");
    EXPECT_EQ(Bits(TextToReal("1,5E2")), Bits(Extended::FromDouble(150.0)));
    EXPECT_EQ(Bits(TextToReal(",")), Bits(Extended()));
    // Setting a mark replaces the earlier one: the point is now rejected just as the comma was
    // before.
    EXPECT_THROW(TextToReal("1.5"), ConversionError);
}

// Whatever bytes a field holds, each conversion returns a value or raises
// ConversionError with its message; texts of a megabyte take no longer than
// reading them.
TEST_F(NumberTextTest, AnyByteStringGivesAValueOrTheConversionError)
{
    const std::size_t megabyte = 1 << 20;
    struct Row {
        std::string text;
        // All digits count towards the range, also those after the mark, so "0." followed by a
        // megabyte of nines is rejected although its value is below 1. Leading zeros add nothing,
        // which is why a megabyte of them is accepted.
        std::optional<TableValue> real; // with "." as the mark; nullopt: rejected
    };
    // Texts with a NUL are given an explicit length, since construction from a plain literal would
    // stop at the NUL. The split literals end a hexadecimal escape before a digit that it would
    // otherwise absorb.
    const Row rows[] = {
        {"", {}},
        {std::string(megabyte, '7'), {}}, // the digits alone are beyond the range
        {"1." + std::string(megabyte, '5'), {}},
        {std::string(megabyte, '3') + "E-4999", {}},
        {std::string(megabyte, '0'), 0.0},
        {"-0." + std::string(megabyte, '0') + "1", -0.0}, // far below the range
        {"0." + std::string(megabyte, '9'), {}},
        {std::string(megabyte, ' ') + "2.5" + std::string(megabyte, ' '), 2.5},
        {std::string("1\0", 2), {}},
        {std::string("\0", 1), {}},
        {std::string("1.5\0E3", 6), {}},
        {"12\xff", {}},
        {"\xc3\x28", {}},
        {"\xe2\x82", {}},
        {"1\xc2\xa0" "5", {}}, // no-break space in UTF-8
        {"\xef\xbb\xbf" "1", {}}, // byte order mark
    };
    for (const Row& row : rows)
        ExpectReal(row.text, '.', row.real);
    EXPECT_EQ(TextToInteger(std::string(megabyte, '0') + "42"), 42);
    // Leading zeros must not trip the overflow check in hexadecimal either, however many there
    // are.
    EXPECT_EQ(TextToInteger("$" + std::string(megabyte, '0') + "1F"), 31);

    // Random byte strings, some from the characters that numbers are made of.
    std::mt19937_64 random(11);
    // The table's texts go through the loop below as well, which also tries them with the mark ","
    // and as integers.
    std::vector<std::string> texts;
    for (const Row& row : rows)
        texts.push_back(row.text);
    const std::string alphabet = "0123456789.,eE+-$xX \t";
    // The generator has a fixed seed and a sequence laid down by the C++ standard, so each run
    // tries the same texts. Adding or reordering draws changes the texts that follow.
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 0 to 23, so empty texts occur too.
        std::string text(random() % 24, '\0');
        const bool numberLike = random() % 2 == 0;
        for (char& c : text)
            c = numberLike ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
        texts.push_back(text);
    }
    const auto expectMessage = [](const ConversionError& error, const std::string& text, const char* kind) {
        // The message holds the text unchanged; what() ends at its first NUL.
        const std::string expected = "'" + text + "' is not a valid " + kind + " value";
        // Both sides are compared as C strings and so end at the same NUL: for the text "1\0" each
        // is compared as "'1".
        EXPECT_STREQ(error.what(), expected.c_str());
    };
    for (const std::string& text : texts) {
        for (const char mark : {'.', ','}) {
            try {
                // The value is ignored, because for these texts either outcome will do. What fails
                // is a wrong message or another exception type.
                TextToReal(text, mark);
            } catch (const ConversionError& error) {
                expectMessage(error, text, "floating point");
            }
        }
        try {
            TextToInteger(text);
        } catch (const ConversionError& error) {
            expectMessage(error, text, "integer");
        }
    }
}

} // namespace
} // namespace dosivane
