// Enter and the keypad's Enter press the focused push button, as they do on
// Windows. Qt presses a button on Enter only when it is a dialog's default
// button (autoDefault), which the program's windows, plain widgets, have none
// of; Space presses the focused button everywhere.
#pragma once

class QWidget;

namespace dosivane {

// Every push button of `window` itself (not of a window it owns) is pressed,
// as by a click, when Enter or the keypad's Enter is pressed while it has the
// focus and no modifier key is held.
void PressFocusedButtonOnEnter(QWidget& window);

} // namespace dosivane
