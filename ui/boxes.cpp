#include "ui/boxes.h"

#include <QLabel>
#include <QMessageBox>

namespace dosivane {
namespace {

// The conversion messages name the text that was refused between
// apostrophes: "'<text>' is not a valid floating point value".
constexpr QLatin1StringView ConversionMessageMiddle("' is not a valid ");

// What the box's picture shows, for the screen reader.
QString KindOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return QStringLiteral("Erreur.");
    case QMessageBox::Warning:
        return QStringLiteral("Avertissement.");
    case QMessageBox::Information:
        return QStringLiteral("Information.");
    case QMessageBox::Question:
        return QStringLiteral("Question.");
    case QMessageBox::NoIcon:
        break;
    }
    return QStringLiteral("Message.");
}

} // namespace

QString SpokenBoxText(const QString& text)
{
    // Speech leaves apostrophes out (Orca names them only when every
    // punctuation mark is spoken), and "''" is all that tells an empty field:
    // each is named.
    QString spoken = text;
    spoken.replace(QLatin1Char('\''), QStringLiteral(" apostrophe "));
    return spoken.simplified();
}

QString BoxAccessibleDescription(QMessageBox::Icon icon, const QString& text)
{
    QString description = KindOf(icon);
    if (text.startsWith(QLatin1Char('\'')) && text.indexOf(ConversionMessageMiddle) == 1)
        description += QStringLiteral(" Le champ est vide.");
    return description;
}

namespace {

// Without a parent the box is centred on the screen and, once exec() runs,
// disables every other window of the program. The text shown stays as given;
// what a screen reader says of it is set beside it: the box's kind in its
// description, and the text with its apostrophes named.
void ShowBox(const QString& caption, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setAccessibleDescription(BoxAccessibleDescription(icon, text));
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(SpokenBoxText(text));
    box.exec();
}

} // namespace

void ShowPlainMessage(const QString& text)
{
    ShowBox(QString::fromUtf8(ApplicationTitle), QMessageBox::NoIcon, text);
}

void ShowInformation(const QString& text)
{
    ShowBox(QStringLiteral("Information"), QMessageBox::Information, text);
}

void ShowErrorBox(const QString& text)
{
    ShowBox(QString::fromUtf8(ApplicationTitle), QMessageBox::Critical, text);
}

void ShowStartupFailureBox(const QString& text)
{
    ShowBox(QStringLiteral("Application Error"), QMessageBox::Critical, text);
}

} // namespace dosivane
