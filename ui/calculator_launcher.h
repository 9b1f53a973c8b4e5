// Starts the system's calculator as an independent process, so the pupil can
// check the arithmetic. Nothing waits for it, watches it or ends it. One
// implementation for Windows (calculator_launcher_windows.cpp), one for Linux
// (calculator_launcher_posix.cpp).
#pragma once

namespace dosivane {

// Windows: runs "C:\Windows\Calc.exe", and when that fails the calc.exe of the
// system directory, where Windows keeps its calculator. Linux: runs the first
// of gnome-calculator, kcalc, galculator, mate-calc, qalculate-gtk and xcalc
// found on PATH. Always directly from a full path, never through a shell.
// Every call starts a new calculator. When none can be started nothing is
// shown. Never throws.
void LaunchCalculator();

} // namespace dosivane
