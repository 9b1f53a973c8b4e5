/*
 * Installs an accessibility factory that answers for group boxes with an interface of role Section
 * and leaves other objects to the factories asked after it.
 */
#include "ui/group_box_role.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>

namespace dosivane {
namespace {

class GroupBoxSection : public QAccessibleWidget {
public:
    explicit GroupBoxSection(QGroupBox* box) : QAccessibleWidget(box, QAccessible::Section) {}

    QString text(QAccessible::Text kind) const override
    {
        // The base class's text wins; the title stands in only when the Name is empty.
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = static_cast<const QGroupBox*>(widget())->title().trimmed();
        return text;
    }
};

QAccessibleInterface* SectionInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("QGroupBox"))
        if (auto* box = qobject_cast<QGroupBox*>(object))
            return new GroupBoxSection(box);
    // Null makes Qt go on to its next factory.
    return nullptr;
}

} // namespace

void PresentGroupBoxesAsSections()
{
    // Qt asks the factories installed last first, before its own.
    QAccessible::installFactory(&SectionInterface);
}

} // namespace dosivane
