// The floor the program's start-up is measured against: a bare Qt Widgets
// program showing, maximized, one window with as many plain widgets of each
// kind as the solution-preparation window (2 group boxes, 9 labels, 5 line
// edits, 1 plain text edit, 5 push buttons), and nothing else. In a web
// page it has only the fonts it carries, as the program does: the build puts
// them in its resources under :/fonts.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QDir carriedFonts(QStringLiteral(":/fonts"));
    for (const QString& name : carriedFonts.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(carriedFonts.filePath(name));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < 2; ++i) {
        layout->addWidget(new QGroupBox(QStringLiteral("group %1").arg(i)));
    }
    for (int i = 0; i < 9; ++i) {
        layout->addWidget(new QLabel(QStringLiteral("label %1").arg(i)));
    }
    for (int i = 0; i < 5; ++i) {
        layout->addWidget(new QLineEdit(QStringLiteral("0")));
    }
    layout->addWidget(new QPlainTextEdit(QStringLiteral("text")));
    for (int i = 0; i < 5; ++i) {
        layout->addWidget(new QPushButton(QStringLiteral("button %1").arg(i)));
    }
    window.showMaximized();
    return QApplication::exec();
}
