// The decimal mark taken from the user's regional settings.
#include "core/number_text.h"
#include "core/regional_decimal_symbol.h"

namespace dosivane {

void LoadDecimalMark()
{
    // The first reading, at start-up, takes the locale the program started
    // with; the later ones, after a settings change, the user's settings.
    static bool started = false;
    SetDecimalMark(ReadRegionalDecimalMark(started ? RegionalReading::UserSettings
                                                   : RegionalReading::StartingLocale));
    started = true;
}

char DecimalMarkFromSymbol(std::string_view symbol)
{
    return symbol.size() == 1 ? symbol[0] : '.';
}

} // namespace dosivane
