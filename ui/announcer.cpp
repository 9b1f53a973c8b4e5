#include "ui/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace dosivane {
namespace {

QAccessibleInterface* NotificationInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcer::staticMetaObject.className()) && object != nullptr
        && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget& window) : QWidget(&window)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&NotificationInterface);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void Announcer::Announce(const QString& text)
{
    // Hidden first, so that showing it is a change even when the text is the
    // same as the last one.
    hide();
    setAccessibleName(text);
    show();
}

} // namespace dosivane
