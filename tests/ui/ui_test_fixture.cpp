/*
 * Builds the program's windows for each test function and answers the boxes they open through an
 * event filter on the whole application. A box's Show event queues answer(), which runs in the
 * box's own event loop, records the box and clicks it away, so the code that opened it can go on.
 * The records wait in the answerer until a test takes them, and cleanup() fails on what is left.
 * The application object must exist before init(), since both the windows and the filter need it.
 */
#include "ui_test_fixture.h"

#include "ui/application.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <utility>

namespace dosivane::test {

QString BoxDescription(const QString& caption, QMessageBox::Icon icon, const QString& text)
{
    // Built on the first call, which can come before main(): the constants of a test file call
    // this function while they are initialised.
    static const std::map<QMessageBox::Icon, QString> IconNames = {
        {QMessageBox::NoIcon, QStringLiteral("no icon")},
        {QMessageBox::Information, QStringLiteral("information")},
        {QMessageBox::Warning, QStringLiteral("warning")},
        {QMessageBox::Critical, QStringLiteral("error")},
        {QMessageBox::Question, QStringLiteral("question")},
    };
    return QStringLiteral("[%1|%2] %3").arg(caption, IconNames.at(icon), text);
}

BoxAnswerer::BoxAnswerer()
{
    qApp->installEventFilter(this);
}

BoxAnswerer::~BoxAnswerer()
{
    qApp->removeEventFilter(this);
}

QStringList BoxAnswerer::takeBoxes()
{
    return std::exchange(boxes_, {});
}

void BoxAnswerer::whenShown(QWidget* window, std::function<void()> action)
{
    actions_[window] = std::move(action);
}

bool BoxAnswerer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        // Answered from the box's own event loop, once it runs.
        if (qobject_cast<QMessageBox*>(window) != nullptr || actions_.contains(window))
            QTimer::singleShot(0, window, [this, window] { answer(window); });
    }
    return false;
}

void BoxAnswerer::answer(QWidget* window)
{
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        QString description = BoxDescription(box->windowTitle(), box->icon(), box->text());
        QStringList buttons;
        for (const QAbstractButton* button : box->buttons())
            buttons << button->text();
        if (buttons != QStringList{QStringLiteral("OK")})
            description += QStringLiteral(" buttons: ") + buttons.join(QLatin1Char(','));
        boxes_ << description;
        QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        return;
    }
    // Taken out of the map before it runs, so one registration serves one showing of the window.
    const std::function<void()> action = std::move(actions_.at(window));
    actions_.erase(window);
    action();
    // A window left open would keep its modal loop running and block the test. The record makes
    // cleanup() report it.
    if (window->isVisible()) {
        boxes_ << QStringLiteral("window left open: ") + window->windowTitle();
        window->close();
    }
}

QWidget* Control(QWidget* window, const QString& name)
{
    // The search also goes down into windows that this one owns, such as form1 under form2, so a
    // control of the same name there has to be passed over.
    for (QWidget* widget : window->findChildren<QWidget*>(name))
        if (widget->window() == window)
            return widget;
    return nullptr;
}

void Click(QWidget* window, const QString& name)
{
    auto* button = Find<QAbstractButton>(window, name);
    if (button == nullptr)
        QFAIL(qPrintable(QStringLiteral("no button ") + name));
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList Lines(const QPlainTextEdit& memo)
{
    return memo.toPlainText().split(QLatin1Char('\n'));
}

QStringList FileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// form2 is declared first and so exists when form1 is looked up in it. form1 is a child that form2
// destroys, hence the plain pointer.
ProgramWindows::ProgramWindows() : form2(std::make_unique<TForm2>()), form1(form2->findChild<TForm1*>())
{
    form2->show();
}

void WindowTest::init()
{
    program = std::make_unique<ProgramWindows>();
    boxes = std::make_unique<BoxAnswerer>();
}

// The windows go even when an unexpected box fails the test; none were made
// when the init() of a test class failed before it called this one's.
void WindowTest::cleanup()
{
    // Taken before the answerer goes and compared last, because a failing QCOMPARE returns at
    // once.
    const QStringList unexpected = boxes ? boxes->takeBoxes() : QStringList{};
    boxes.reset();
    program.reset();
    QCOMPARE(unexpected, QStringList{});
}

int RunWindowTests(QObject& test, int argc, char** argv)
{
    // The report goes to standard output everywhere: a Windows program
    // without a console (under wine in the test command) would otherwise send
    // it to the debugger.
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
    Application application(argc, argv);
    return QTest::qExec(&test, argc, argv);
}

} // namespace dosivane::test
