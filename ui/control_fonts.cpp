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
        // Where neither the family nor a stand-in is found, a sans-serif face,
        // not the system's default (a serif under wine).
        font.setStyleHint(QFont::SansSerif);
        control->setFont(font);
    }
}

} // namespace dosivane
