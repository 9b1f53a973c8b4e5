#include "ui/control_fonts.h"

#include <QVariant>
#include <QWidget>

namespace dosivane {

void ApplyFontPixelSizes(QWidget& window)
{
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const QVariant pixelSize = control->property("fontPixelSize");
        if (!pixelSize.isValid() || control->window() != &window)
            continue;
        QFont font = control->font();
        font.setPixelSize(pixelSize.toInt());
        control->setFont(font);
    }
}

} // namespace dosivane
