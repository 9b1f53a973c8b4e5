// POSIX systems name the user's locale in the environment; its numeric
// category holds the decimal symbol.
#include "core/regional_decimal_symbol.h"

#include "core/number_text.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace dosivane {
namespace {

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

} // namespace

char ReadRegionalDecimalMark(RegionalReading)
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

} // namespace dosivane
