#include "ui/desktop_system.h"

#include <QFont>
#include <QString>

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

void ConvertTypedTextThroughOem(QLineEdit&) {}

} // namespace dosivane
