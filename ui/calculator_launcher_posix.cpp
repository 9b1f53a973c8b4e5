/*
 * Looks up known desktop calculators by name and launches the first hit detached from this
 * process.
 */
#include "ui/calculator_launcher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace dosivane {

void LaunchCalculator()
{
    static constexpr const char* Calculators[] = {
        "gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc",
    };
    for (const char* name : Calculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) {
            // A failed start is not reported, as on Windows.
            QProcess::startDetached(program, {});
            // Ends the search even when the start failed, so later names are not tried.
            return;
        }
    }
}

} // namespace dosivane
