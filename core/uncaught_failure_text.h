// The text of the error box that reports a failure escaping an event handler.
#pragma once

#include <string>
#include <string_view>

namespace dosivane {

// The failure's message with "." added when it is not empty and its last
// character comes after "." in the character set (bytes of UTF-8 multi-byte
// characters all do, as their Windows-1252 codes do): "Floating point
// overflow" gets its period, "(a)" or "fin." none.
std::string UncaughtFailureText(std::string_view message);

} // namespace dosivane
