#include "ui/boxes.h"

#include <QMessageBox>

namespace dosivane {
namespace {

// Without a parent the box is centred on the screen and, once exec() runs,
// disables every other window of the program.
void ShowBox(const QString& caption, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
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
