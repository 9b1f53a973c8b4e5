#include "ui/desktop_system.h"

#include "core/number_text.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QLineEdit>
#include <QString>
#include <QValidator>

#include <windows.h>

#include <algorithm>
#include <string>

namespace dosivane {
namespace {

// Windows announces a change of the regional settings with WM_SETTINGCHANGE,
// and a restarted shell with "TaskbarCreated"; both reload the decimal mark
// before anything else handles them, whatever setting changed.
class SettingsChangeFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType == "windows_generic_MSG") {
            const UINT id = static_cast<const MSG*>(message)->message;
            if (id == WM_SETTINGCHANGE || (taskbarCreated_ != 0 && id == taskbarCreated_))
                LoadDecimalMark();
        }
        return false;
    }

private:
    const UINT taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
};

// The text in the ANSI code page, then the OEM one, and back, as an edit
// field with the ES_OEMCONVERT style treats what is typed into it.
QString ThroughOemCharacterSet(const QString& text)
{
    if (text.isEmpty())
        return text;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = static_cast<int>(text.size());
    const int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (ansiLength <= 0)
        return text;
    std::string ansi(static_cast<std::size_t>(ansiLength), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, length, ansi.data(), ansiLength, nullptr, nullptr);
    const auto bytes = static_cast<DWORD>(ansi.size());
    CharToOemBuffA(ansi.data(), ansi.data(), bytes);
    OemToCharBuffA(ansi.data(), ansi.data(), bytes);
    std::wstring back(static_cast<std::size_t>(ansiLength), L'\0');
    const int backLength = MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansiLength, back.data(), ansiLength);
    return QString::fromWCharArray(back.data(), backLength);
}

// Rewrites every edit of the field through the OEM character set. The
// program itself writes only digits and the decimal mark there, which every
// OEM character set has.
class OemConversion : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        input = ThroughOemCharacterSet(input);
        position = std::min(position, static_cast<int>(input.size()));
        return Acceptable;
    }
};

} // namespace

void SubstituteMissingDesignFonts()
{
    // Qt 6 draws no bitmap fonts, and "MS Sans Serif" is one on most Windows:
    // its TrueType successor, made to the same metrics, stands in for it, then
    // Tahoma; where even those are missing (under wine, which offers the
    // host's fonts), Arial or its metric twin Liberation Sans, so that the
    // layout keeps a sans-serif face of nearly its widths.
    QFont::insertSubstitutions(QString::fromLatin1(DesignFontFamily),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
}

void ReloadDecimalMarkOnSettingsChange(QApplication& application)
{
    static SettingsChangeFilter filter;
    application.installNativeEventFilter(&filter);
}

bool RightToLeftLanguagesSupported()
{
    return GetSystemMetrics(SM_MIDEASTENABLED) != 0;
}

void ReportStartupFailureWithoutToolkit(const QString& text)
{
    MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(text.utf16()), L"Application Error",
                MB_OK | MB_TASKMODAL | MB_ICONERROR);
}

void ConvertTypedTextThroughOem(QLineEdit& field)
{
    field.setValidator(new OemConversion(&field));
}

} // namespace dosivane
