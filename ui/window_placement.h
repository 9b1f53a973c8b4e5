// Where the two windows first appear: centred on the screen at their designed
// outer size, which becomes their restored geometry, and shown maximized.
#pragma once

#include <QSize>

class QWidget;

namespace dosivane {

// Moves `window` so that a frame of `outerSize` is centred on its screen
// (left and top raised to 0 when negative) and has it shown maximized. A
// window hidden and shown again keeps the place, size and state it had.
void PlaceAtScreenCentreMaximized(QWidget& window, QSize outerSize);

} // namespace dosivane
