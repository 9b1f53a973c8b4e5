// A web page cannot start a program on the pupil's computer: in a browser the
// calculator buttons start nothing.
#include "ui/calculator_launcher.h"

namespace dosivane {

void LaunchCalculator() {}

} // namespace dosivane
