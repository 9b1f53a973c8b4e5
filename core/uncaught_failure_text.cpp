/*
 * Closes a message with a period, judging by its last byte alone.
 */
#include "core/uncaught_failure_text.h"

namespace dosivane {

std::string UncaughtFailureText(std::string_view message)
{
    std::string text(message);
    // Uncast, UTF-8 bytes would be negative where char is signed, and get no period.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace dosivane
