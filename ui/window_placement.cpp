/*
 * Works out a top-left corner from the screen and frame sizes, then sets the maximized state.
 */
#include "ui/window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace dosivane {

void PlaceAtScreenCentreMaximized(QWidget& window, QSize outerSize)
{
    const QSize screen = window.screen()->geometry().size();
    // A 1920-wide screen and an 800-wide frame give x = 560.
    window.move(std::max(0, (screen.width() - outerSize.width()) / 2),
                std::max(0, (screen.height() - outerSize.height()) / 2));
    window.setWindowState(Qt::WindowMaximized);
}

} // namespace dosivane
