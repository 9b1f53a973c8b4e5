// The application object: the program's icon, its style (tooltip timing,
// centred box buttons), the toolkit's own texts in French, and the reload of
// the decimal mark when the system announces a settings change:
// QEvent::LocaleChange everywhere, and whatever the system itself announces
// (desktop_system.h).
#pragma once

#include <QApplication>

namespace dosivane {

class Application : public QApplication {
public:
    // `argc` must outlive the application, as for QApplication.
    Application(int& argc, char** argv);

protected:
    // Reloads the decimal mark on QEvent::LocaleChange, before Qt handles it.
    bool event(QEvent* event) override;
};

} // namespace dosivane
