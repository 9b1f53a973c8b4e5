// The decimal symbol read from Windows' regional settings: the thread's
// locale at start-up, the user's settings (with the symbol the user chose)
// after a change.
#include "core/regional_decimal_symbol.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace dosivane {
namespace {

LCID Locale(WORD language, WORD sublanguage)
{
    return MAKELCID(MAKELANGID(language, sublanguage), SORT_DEFAULT);
}

// Puts back the thread's locale and the user's decimal symbol, which the
// tests change as the regional settings' control panel would.
class RegionalDecimalSymbolTest : public testing::Test {
protected:
    void SetUp() override
    {
        char symbol[8] = {};
        ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, sizeof symbol), 0);
        userSymbol_ = symbol;
    }

    void TearDown() override
    {
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, userSymbol_.c_str());
        SetThreadLocale(threadLocale_);
    }

    static void SetUserSymbol(const char* symbol)
    {
        ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol));
    }

private:
    std::string userSymbol_;
    const LCID threadLocale_ = GetThreadLocale();
};

TEST_F(RegionalDecimalSymbolTest, AtStartUpTheThreadsLocaleGivesTheSymbol)
{
    struct Row {
        LCID locale;
        char mark;
    };
    for (const Row row : {Row{Locale(LANG_FRENCH, SUBLANG_FRENCH), ','},
                          Row{Locale(LANG_ENGLISH, SUBLANG_ENGLISH_US), '.'},
                          Row{Locale(LANG_GERMAN, SUBLANG_GERMAN), ','},
                          Row{Locale(LANG_GERMAN, SUBLANG_GERMAN_SWISS), '.'}}) {
        ASSERT_TRUE(SetThreadLocale(row.locale));
        EXPECT_EQ(ReadRegionalDecimalMark(RegionalReading::StartingLocale), row.mark)
            << "locale " << std::hex << row.locale;
    }
}

TEST_F(RegionalDecimalSymbolTest, AfterAChangeTheUsersSymbolCountsWhateverTheThreadsLocale)
{
    struct Row {
        const char* symbol;
        char mark;
    };
    for (const Row row : {Row{",", ','}, Row{".", '.'}, Row{"'", '\''}, Row{",,", '.'}}) {
        SetUserSymbol(row.symbol);
        // A thread locale left by someone else does not count.
        ASSERT_TRUE(SetThreadLocale(Locale(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN)));
        EXPECT_EQ(ReadRegionalDecimalMark(RegionalReading::UserSettings), row.mark) << row.symbol;
    }
}

} // namespace
} // namespace dosivane
