// Windows keeps the decimal symbol in the regional settings of the user and
// of each thread's locale.
#include "core/regional_decimal_symbol.h"

#include "core/number_text.h"

#include <windows.h>

namespace dosivane {

char ReadRegionalDecimalMark(RegionalReading reading)
{
    if (reading == RegionalReading::UserSettings)
        SetThreadLocale(LOCALE_USER_DEFAULT);
    // Room for one character and its terminating null: a longer symbol does
    // not fit and the call returns 0.
    char symbol[2] = {};
    if (GetLocaleInfoA(GetThreadLocale(), LOCALE_SDECIMAL, symbol, 2) > 0)
        return DecimalMarkFromSymbol(symbol);
    return '.';
}

} // namespace dosivane
