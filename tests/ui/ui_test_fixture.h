// Shared fixture of the window tests: a box answerer that reads every message
// box the program opens and presses its OK button, lookups of controls by
// name, the program's two windows built as at start-up, and a base class that
// gives each test function both.
#pragma once

#include "ui/form1.h"
#include "ui/form2.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QObject>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace dosivane::test {

// How a box is recorded: "[caption|icon] text", followed by its buttons when
// they are not the single "OK" button.
QString BoxDescription(const QString& caption, QMessageBox::Icon icon, const QString& text);

// While it lives, answers every message box as it opens: records it and
// presses its OK button. Tests compare takeBoxes() with the boxes they expect,
// so a box nobody expected fails the test.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer();
    ~BoxAnswerer() override;

    // The boxes answered since the last call, in order.
    QStringList takeBoxes();

    // Runs `action` inside `window`'s modal display, once it is shown; a
    // window still shown after the action is closed and recorded as a failure.
    void whenShown(QWidget* window, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(QWidget* window);

    QStringList boxes_;
    std::map<QWidget*, std::function<void()>> actions_;
};

// The control `name` of `window` itself (not of a window it owns), or null.
QWidget* Control(QWidget* window, const QString& name);

template <typename Widget>
Widget* Find(QWidget* window, const QString& name)
{
    return qobject_cast<Widget*>(Control(window, name));
}

// A left click on the button `name` of `window`, as the pupil makes it.
void Click(QWidget* window, const QString& name);

QStringList Lines(const QPlainTextEdit& memo);

// The non-empty lines of the file at `path`, none when it cannot be read: a
// record that a stand-in program appends to.
QStringList FileLines(const QString& path);

// The program's windows as start-up creates them, the main window shown.
struct ProgramWindows {
    ProgramWindows();
    std::unique_ptr<TForm2> form2;
    TForm1* form1;
};

// The base of the tests that use the program's windows: each test function
// gets them anew as start-up creates them, with a box answerer, and fails
// when a box opened that it did not take. A test class that needs more
// before or after each function declares its own init() or cleanup() slot,
// which calls these.
class WindowTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<ProgramWindows> program;
    std::unique_ptr<BoxAnswerer> boxes;

protected slots:
    void init();
    void cleanup();
};

// Runs the test object under the program's own application object, so that
// its event handling (the decimal-mark reload) takes part in the tests.
int RunWindowTests(QObject& test, int argc, char** argv);

} // namespace dosivane::test
