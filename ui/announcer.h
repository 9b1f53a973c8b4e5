// Says a short text to the screen reader without moving the focus: how the
// windows announce a result right after the button that computed it.
//
// Qt 6.4 has no announcement event (QAccessibleAnnouncementEvent came with
// Qt 6.8), and on AT-SPI it drops QAccessible::Alert events; a name or
// description change is spoken by Orca only for the focused control. What it
// does speak, whatever has the focus, is a notification that becomes
// showing. So the announcer is an invisible accessible object of role
// Notification, whose name is the text, hidden and shown again for each
// announcement; Orca says "notification" and the text, and keeps it in its
// list of notifications. It has no size, takes no focus and no click.
#pragma once

#include <QWidget>

namespace dosivane {

class Announcer : public QWidget {
    Q_OBJECT

public:
    // A child of `window`, hidden until the first announcement.
    explicit Announcer(QWidget& window);

    void Announce(const QString& text);
};

} // namespace dosivane
