// The program in a web page: the browser is its system.
#include "ui/desktop_system.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QString>

#include <cstdio>

namespace dosivane {

void SubstituteMissingDesignFonts()
{
    // A page has only the fonts the program brings, which the build puts
    // under :/fonts: Liberation Sans, metric-compatible with Arial, as "MS
    // Sans Serif" nearly is (DejaVu Sans is about 15 % wider and would clip
    // several labels). It stands in for the design font, and it is the font
    // of everything else as well: the boxes, the title bars, the context
    // menus.
    const QDir carriedFonts(QStringLiteral(":/fonts"));
    for (const QString& name : carriedFonts.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(carriedFonts.filePath(name));
    const QString standIn = QStringLiteral("Liberation Sans");
    QFont::insertSubstitution(QString::fromLatin1(DesignFontFamily), standIn);
    QFont font = QApplication::font();
    font.setFamilies({standIn});
    QApplication::setFont(font);
}

// A page gets no settings-change announcement; the mark comes from the
// browser's language at start-up.
void ReloadDecimalMarkOnSettingsChange(QApplication&) {}

bool RightToLeftLanguagesSupported()
{
    return false;
}

// Standard error is the browser's console, which the page also shows when
// the program cannot start.
void ReportStartupFailureWithoutToolkit(const QString& text)
{
    std::fprintf(stderr, "Application Error\n%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

void ConvertTypedTextThroughOem(QLineEdit&) {}

bool NestedEventLoopsSupported()
{
    return false;
}

} // namespace dosivane
