// The one guard around every event handler of the program. A failure that
// escapes a handler is shown in the error box and stops there: the rest of the
// handler does not run, what it already did stays, and no exception ever
// unwinds through Qt's own code.
#pragma once

#include <QAbstractButton>
#include <QObject>

#include <functional>
#include <string_view>

namespace dosivane {

// The text of the error box for a failure message (UncaughtFailureText).
QString ErrorBoxText(std::string_view message);

// Shows the error box for a failure that escaped a handler.
void ReportUncaughtFailure(std::string_view message);

// Runs `handler`; a std::exception it throws goes to ReportUncaughtFailure.
void RunGuarded(const std::function<void()>& handler) noexcept;

// Connects a button's clicks to a handler of `window`, run inside the guard.
template <typename Window>
void ConnectClick(QAbstractButton* button, Window* window, void (Window::*handler)())
{
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, handler] { RunGuarded([window, handler] { (window->*handler)(); }); });
}

} // namespace dosivane
