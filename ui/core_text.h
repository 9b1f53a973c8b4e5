// Texts cross between the core (UTF-8 std::string) and Qt (QString) here only.
#pragma once

#include <QLineEdit>
#include <QString>

#include <string>
#include <string_view>

namespace dosivane {

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text of a field exactly as the pupil typed it.
inline std::string TextOf(const QLineEdit& field)
{
    return field.text().toStdString();
}

} // namespace dosivane
