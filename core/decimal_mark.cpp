// Reading the decimal symbol of the user's regional settings.
#include "core/number_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#endif

namespace dosivane {

namespace {

#ifdef _WIN32

char ReadRegionalDecimalMark()
{
    // The first reading uses the locale the thread started with; later ones
    // follow the user's current settings.
    static bool firstReading = true;
    LCID locale = 0;
    if (firstReading) {
        firstReading = false;
        locale = GetThreadLocale();
    } else {
        SetThreadLocale(LOCALE_USER_DEFAULT);
        locale = GetThreadLocale();
    }
    // Room for one character and its terminating null: a longer symbol does
    // not fit and the call returns 0.
    char symbol[2] = {};
    if (GetLocaleInfoA(locale, LOCALE_SDECIMAL, symbol, 2) > 0)
        return DecimalMarkFromSymbol(symbol);
    return '.';
}

#else

// The locale the user asked for, as the C library would choose it for
// LC_NUMERIC: LC_ALL, then LC_NUMERIC, then LANG, the first set and not empty.
const char* UserNumericLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return "C";
}

char ReadRegionalDecimalMark()
{
    // A locale object of its own: the process locale is left as it is.
    const locale_t locale = newlocale(LC_NUMERIC_MASK, UserNumericLocaleName(), locale_t{});
    if (locale == locale_t{})
        return '.';
    const char* symbol = nl_langinfo_l(RADIXCHAR, locale);
    const char mark = DecimalMarkFromSymbol(symbol != nullptr ? symbol : "");
    freelocale(locale);
    return mark;
}

#endif

} // namespace

void LoadDecimalMark()
{
    SetDecimalMark(ReadRegionalDecimalMark());
}

char DecimalMarkFromSymbol(std::string_view symbol)
{
    return symbol.size() == 1 ? symbol[0] : '.';
}

} // namespace dosivane
