// The program from start to end: start-up in its fixed order, the event loop,
// shut-down. Returns the exit code: 0 after a normal end, 1 when start-up
// failed (reported as "Application Error" in a box, or on standard error when
// no window can be shown, for instance without a display).
#pragma once

namespace dosivane {

int RunDosivane(int& argc, char** argv);

} // namespace dosivane
