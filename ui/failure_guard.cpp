#include "ui/failure_guard.h"

#include "ui/boxes.h"
#include "ui/core_text.h"

#include <exception>
#include <string>

namespace dosivane {

QString ErrorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return ToQString(text);
}

void ReportUncaughtFailure(std::string_view message)
{
    ShowErrorBox(ErrorBoxText(message));
}

void RunGuarded(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& failure) {
        ReportUncaughtFailure(failure.what());
    }
}

} // namespace dosivane
