/*
 * Turns Enter on a focused push button into a click, through one event filter shared by the
 * buttons that exist when the setup function runs.
 */
#include "ui/enter_key.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace dosivane {
namespace {

class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier itself, so that bit is masked out; Shift+Enter
        // is still left to Qt.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || !button->isEnabled())
            return false;
        // As a click: the button's handler runs now, a box it opens included.
        button->click();
        return true;
    }
};

} // namespace

void PressFocusedButtonOnEnter(QWidget& window)
{
    auto* filter = new EnterPressesButton(&window); // the window owns it
    // The search also descends into owned windows, hence the window() test; autoDefault buttons
    // already answer Enter in Qt.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->window() == &window && !button->autoDefault())
            button->installEventFilter(filter);
}

} // namespace dosivane
