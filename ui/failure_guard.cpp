/*
 * Runs handlers inside a catch and turns the message of an escaped exception into a modal error
 * box.
 */
#include "ui/failure_guard.h"

#include "core/uncaught_failure_text.h"
#include "ui/boxes.h"
#include "ui/core_text.h"

#include <exception>

namespace dosivane {

QString ErrorBoxText(std::string_view message)
{
    return ToQString(UncaughtFailureText(message));
}

void ReportUncaughtFailure(std::string_view message)
{
    ShowErrorBox(ErrorBoxText(message));
}

void RunGuarded(const std::function<void()>& handler) noexcept
{
    try {
        // Anything thrown that is not a std::exception meets noexcept and terminates the program.
        handler();
    } catch (const std::exception& failure) {
        ReportUncaughtFailure(failure.what());
    }
}

} // namespace dosivane
