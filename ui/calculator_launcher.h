// Starts the system's calculator as an independent process, so the pupil can
// check the arithmetic. Nothing waits for it, watches it or ends it.
#pragma once

namespace dosivane {

// Windows: runs "C:\Windows\Calc.exe". Linux: runs the first of
// gnome-calculator, kcalc, galculator, mate-calc, qalculate-gtk and xcalc found
// on PATH, directly (no shell). Every call starts a new calculator. When none
// can be started nothing is shown. Never throws.
void LaunchCalculator();

} // namespace dosivane
