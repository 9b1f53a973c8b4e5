#include "core/number_text.h"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace dosivane {
namespace {

// Linux reads the mark through the POSIX locale variables and newlocale; the
// Windows reader asks the thread's regional settings, which these variables do
// not reach. Only the rule applied to the symbol read is common to both.
#ifndef _WIN32

// Sets the three locale variables for one test and puts back the environment,
// the process mark and nothing else afterwards.
class DecimalMarkTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < kVariableCount; ++i) {
            const char* value = std::getenv(kVariables[i]);
            saved_[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
    }

    void TearDown() override
    {
        for (int i = 0; i < kVariableCount; ++i)
            Set(kVariables[i], saved_[i]);
        SetDecimalMark(savedMark_);
    }

    // The mark that LoadDecimalMark reads with these variables (nullopt: unset).
    static char MarkFor(std::optional<std::string> lcAll, std::optional<std::string> lcNumeric,
                        std::optional<std::string> lang)
    {
        Set("LC_ALL", lcAll);
        Set("LC_NUMERIC", lcNumeric);
        Set("LANG", lang);
        SetDecimalMark('?');
        LoadDecimalMark();
        return DecimalMark();
    }

private:
    static void Set(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    static constexpr int kVariableCount = 3;
    static constexpr const char* kVariables[kVariableCount] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::optional<std::string> saved_[kVariableCount];
    char savedMark_ = DecimalMark();
};

TEST_F(DecimalMarkTest, ReadsTheSymbolOfTheUsersLocale)
{
    EXPECT_EQ(MarkFor("fr_FR.UTF-8", {}, {}), ',');
    EXPECT_EQ(MarkFor("C.UTF-8", {}, {}), '.');
    EXPECT_EQ(MarkFor("xx_NOWHERE.UTF-8", {}, {}), '.');
    EXPECT_EQ(MarkFor({}, {}, {}), '.');
}

TEST_F(DecimalMarkTest, TakesTheFirstOfLcAllLcNumericAndLangThatIsSetAndNotEmpty)
{
    EXPECT_EQ(MarkFor("C.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8"), '.');
    EXPECT_EQ(MarkFor("fr_FR.UTF-8", "C.UTF-8", "C.UTF-8"), ',');
    EXPECT_EQ(MarkFor("", "fr_FR.UTF-8", "C.UTF-8"), ',');
    EXPECT_EQ(MarkFor({}, "C.UTF-8", "fr_FR.UTF-8"), '.');
    EXPECT_EQ(MarkFor({}, "", "fr_FR.UTF-8"), ',');
}

TEST_F(DecimalMarkTest, LeavesTheProcessLocaleAsItIs)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    MarkFor("fr_FR.UTF-8", {}, {});
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

#endif // _WIN32

TEST(DecimalMarkFromSymbolTest, KeepsASymbolOfExactlyOneByte)
{
    EXPECT_EQ(DecimalMarkFromSymbol(","), ',');
    EXPECT_EQ(DecimalMarkFromSymbol("."), '.');
    EXPECT_EQ(DecimalMarkFromSymbol(""), '.');
    EXPECT_EQ(DecimalMarkFromSymbol(",,"), '.');
    EXPECT_EQ(DecimalMarkFromSymbol("\xD9\xAB"), '.'); // ARABIC DECIMAL SEPARATOR in UTF-8
}

} // namespace
} // namespace dosivane
