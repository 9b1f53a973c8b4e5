// The decimal symbol of the user's regional settings, as the operating system
// gives it: one reader for Windows (regional_decimal_symbol_windows.cpp), one
// for POSIX systems (regional_decimal_symbol_posix.cpp).
#pragma once

namespace dosivane {

// Which settings a reading takes. Windows gives each thread a locale of its
// own: the one the program started with is read at start-up, the user's
// current settings after they change. POSIX systems have the user's locale
// alone.
enum class RegionalReading { StartingLocale, UserSettings };

// The decimal mark of the regional settings: the symbol when it is exactly one
// character, "." when it cannot be read or is longer. Never fails.
char ReadRegionalDecimalMark(RegionalReading reading);

} // namespace dosivane
