// The program's three kinds of box. Each is modal for the whole application,
// has a single "OK" button (Enter, Escape, a click and the close button all
// close it) and returns when the pupil has closed it.
#pragma once

#include <QMessageBox>
#include <QString>

namespace dosivane {

// The application title: caption of the plain message box and the error box.
inline constexpr char ApplicationTitle[] = "Dosivane";

// What a screen reader is given of a box beside its caption. The
// description: the kind its picture shows ("Erreur.", "Information.",
// "Message." for a box without one), and "Le champ est vide." after it for a
// conversion message of an empty text ("'' is not a valid ... value").
QString BoxAccessibleDescription(QMessageBox::Icon icon, const QString& text);
// The text as it is spoken: each apostrophe named, since speech leaves it out.
QString SpokenBoxText(const QString& text);

// Caption "Dosivane", no icon.
void ShowPlainMessage(const QString& text);

// Caption "Information", information icon.
void ShowInformation(const QString& text);

// Caption "Dosivane", error icon; `text` is shown as given.
void ShowErrorBox(const QString& text);

// Caption "Application Error", error icon: a failure before the event loop runs.
void ShowStartupFailureBox(const QString& text);

} // namespace dosivane
