// In a browser the user's regional settings are its language: the decimal
// separator is the one Intl.NumberFormat writes for navigator.language.
#include "core/regional_decimal_symbol.h"

#include "core/number_text.h"

#include <emscripten.h>

namespace dosivane {
namespace {

// Writes the browser's decimal separator into `buffer` as UTF-8 and returns
// its length in bytes, or 0 when the browser cannot say (no Intl, no
// language); a separator that does not fit is cut, and still longer than one
// byte.
EM_JS(int, WriteBrowserDecimalSymbol, (char* buffer, int size), {
    try {
        const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
        const decimal = parts.find(part => part.type === "decimal");
        if (!decimal)
            return 0;
        stringToUTF8(decimal.value, buffer, size);
        return lengthBytesUTF8(decimal.value);
    } catch (error) {
        return 0;
    }
});

} // namespace

char ReadRegionalDecimalMark(RegionalReading)
{
    char symbol[8] = {};
    if (WriteBrowserDecimalSymbol(symbol, sizeof symbol) <= 0)
        return '.';
    return DecimalMarkFromSymbol(symbol);
}

} // namespace dosivane
