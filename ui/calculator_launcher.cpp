#include "ui/calculator_launcher.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#endif

namespace dosivane {

#ifdef _WIN32

void LaunchCalculator()
{
    // CreateProcessA may write into the command line, so it gets a buffer of its own.
    char commandLine[513] = "C:\\Windows\\Calc.exe";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE,
                       CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                       &startup, &process)) {
        // The calculator runs on its own; the program keeps no hold on it.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

#else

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
            return;
        }
    }
}

#endif

} // namespace dosivane
