#include "ui/desktop_system.h"

#include <QFont>
#include <QString>

#include <cstdio>

namespace dosivane {

void SubstituteMissingDesignFonts()
{
    // Metric-compatible with Arial, as "MS Sans Serif" nearly is; DejaVu Sans,
    // the usual fallback, is about 15 % wider and clips several labels.
    QFont::insertSubstitution(QString::fromLatin1(DesignFontFamily), QStringLiteral("Liberation Sans"));
}

void ReloadDecimalMarkOnSettingsChange(QApplication&) {}

bool RightToLeftLanguagesSupported()
{
    return false;
}

void ReportStartupFailureWithoutToolkit(const QString& text)
{
    std::fprintf(stderr, "Application Error\n%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void ConvertTypedTextThroughOem(QLineEdit&) {}

} // namespace dosivane
