// What the program takes from the desktop system beyond the toolkit: the
// settings-change notifications, right-to-left language support, the OEM
// character set and the fonts the layouts name. One implementation for
// Windows (desktop_system_windows.cpp), one for Linux (desktop_system_posix.cpp).
#pragma once

class QApplication;
class QLineEdit;
class QString;

namespace dosivane {

// The family the layouts are drawn in. Where it is missing, a metric-compatible
// face stands in for it at the same pixel sizes.
inline constexpr char DesignFontFamily[] = "MS Sans Serif";

// Makes the layouts' font available: on Linux Liberation Sans stands in for
// "MS Sans Serif", on Windows its TrueType successor "Microsoft Sans Serif"
// (then Tahoma, Arial, Liberation Sans).
void SubstituteMissingDesignFonts();

// Reloads the decimal mark whenever the system announces a settings change,
// before anything else handles the announcement. Windows sends
// WM_SETTINGCHANGE, and "TaskbarCreated" when its shell restarts; a Linux
// desktop sends nothing to a running program (Application reloads on
// QEvent::LocaleChange on every system).
void ReloadDecimalMarkOnSettingsChange(QApplication& application);

// True where the system supports right-to-left languages (on Windows, the
// Middle East support); a window laid out for right-to-left reading reads
// left to right everywhere else.
bool RightToLeftLanguagesSupported();

// Tells the user that the program cannot start, where the toolkit cannot show
// a box of its own: Windows shows its message box "Application Error" (a
// program with windows has no console there); Linux writes "Application
// Error" and the text to standard error.
void ReportStartupFailureWithoutToolkit(const QString& text);

// Makes what the pupil types into `field` pass through the system's OEM
// character set and back, so that it holds only characters that set has.
// Nothing on Linux, which has no OEM character set.
void ConvertTypedTextThroughOem(QLineEdit& field);

} // namespace dosivane
