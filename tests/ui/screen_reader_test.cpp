// What a screen reader is given beside what the windows show: each box's kind
// in its description and its text with the apostrophes named (the text shown
// unchanged), and the result announced right after validating, by an object
// of role Notification shown again at each validation.
#include "ui_test_fixture.h"

#include "ui/boxes.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace dosivane::test {
namespace {

// Records each box as "shown text | spoken text | description", as the
// accessibility interfaces give them, and presses its OK button.
class SpokenBoxes : public QObject {
public:
    // Filtering on the application object shows this class the events of every widget, so it
    // catches boxes it holds no pointer to. It must be created before the click that opens a box.
    SpokenBoxes() { qApp->installEventFilter(this); }
    ~SpokenBoxes() override { qApp->removeEventFilter(this); }
    // Leaves the list empty, so a later call returns only the boxes recorded since.
    QStringList take() { return std::exchange(boxes_, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The recording waits for the next turn of the event loop, since the Show event arrives
        // while the box is still being opened. Passing the box as context drops the call if the
        // box is destroyed first.
        if (auto* box = qobject_cast<QMessageBox*>(watched); box != nullptr && event->type() == QEvent::Show)
            QTimer::singleShot(0, box, [this, box] { record(box); });
        // The event is only observed; returning true would keep it from the box.
        return false;
    }

private:
    void record(QMessageBox* box)
    {
        // "qt_msgbox_label" is the object name QMessageBox gives its text label. If the label is
        // not found, the spoken part is left empty and the comparison fails.
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(
            box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
        boxes_ << box->text() + u" | "_qs + (label != nullptr ? label->text(QAccessible::Name) : QString()) + u" | "_qs
                      + QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        // Comes last because it closes the box, which lets the waiting click go on.
        box->accept();
    }

    QStringList boxes_;
};

// Counts the Show events of the object it is installed on. A widget that is already visible gets
// no new one from show(), so the count rises only if it was hidden in between.
class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

} // namespace

// Derives from QObject, not WindowTest, so it has no `boxes` member: each test that expects
// message boxes creates its own SpokenBoxes to record and close them. init() and cleanup() run
// around every data row, so no row sees fields changed by another.
class ScreenReaderTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramWindows> program;

    QLineEdit* field(QWidget* window, const char* name) const
    {
        return Find<QLineEdit>(window, QString::fromLatin1(name));
    }

private slots:
    void init() { program = std::make_unique<ProgramWindows>(); }
    void cleanup() { program.reset(); }

    // Each row expects two boxes in order, written as shown text, spoken text and description. In
    // the spoken text each ' becomes the word "apostrophe" and a double space becomes single, as
    // in "erreur  de". An empty field opens with a plain message and its error adds "Le champ est
    // vide."; "abc" and "249,7" open with an information box, so a decimal comma is refused just
    // as letters are.
    void eachBoxSaysItsKindAndItsWholeText_data()
    {
        QTest::addColumn<QString>("molarMass");
        QTest::addColumn<QStringList>("spoken");
        QTest::newRow("empty field") << QString() << QStringList{
            u"il faut entrer des nombres réels | il faut entrer des nombres réels | Message."_qs,
            u"'' is not a valid floating point value. | apostrophe apostrophe is not a valid floating point value. "
            u"| Erreur. Le champ est vide."_qs};
        QTest::newRow("letters") << u"abc"_qs << QStringList{
            u"erreur  de dépassement de capacité;vous n avez pas entré un nombre réel; | erreur de dépassement de "
            u"capacité;vous n avez pas entré un nombre réel; | Information."_qs,
            u"'abc' is not a valid floating point value. | apostrophe abc apostrophe is not a valid floating point "
            u"value. | Erreur."_qs};
        QTest::newRow("decimal comma") << u"249,7"_qs << QStringList{
            u"erreur  de dépassement de capacité;vous n avez pas entré un nombre réel; | erreur de dépassement de "
            u"capacité;vous n avez pas entré un nombre réel; | Information."_qs,
            u"'249,7' is not a valid floating point value. | apostrophe 249,7 apostrophe is not a valid floating "
            u"point value. | Erreur."_qs};
    }

    void eachBoxSaysItsKindAndItsWholeText()
    {
        QFETCH(QString, molarMass);
        QFETCH(QStringList, spoken);
        SpokenBoxes boxes;
        // The volume and the concentration keep their initial "0", which is a valid number, so the
        // molar mass is the one field that can be refused.
        field(program->form2.get(), "Edit23")->setText(molarMass);

        Click(program->form2.get(), QStringLiteral("Button25"));

        QCOMPARE(boxes.take(), spoken);
    }

    void anEmptyCountIsExplainedToo()
    {
        SpokenBoxes boxes;
        program->form1->show();
        // A bad count in form1 opens a single box, not two as in form2, and its text speaks of an
        // integer.
        field(program->form1, "Edit12")->clear();

        Click(program->form1, QStringLiteral("Button2"));

        QCOMPARE(boxes.take(), QStringList{u"'' is not a valid integer value. | apostrophe apostrophe is not a valid "
                                           u"integer value. | Erreur. Le champ est vide."_qs});
    }

    void theOtherBoxesSayTheirKind_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("description");
        QTest::newRow("plain") << 0 << u"Message."_qs;
        QTest::newRow("information") << 1 << u"Information."_qs;
        QTest::newRow("error") << 2 << u"Erreur."_qs;
        QTest::newRow("start-up failure") << 3 << u"Erreur."_qs;
    }

    void theOtherBoxesSayTheirKind()
    {
        QFETCH(int, box);
        QFETCH(QString, description);
        SpokenBoxes boxes;
        const QString text = u"auteur: l'équipe"_qs;
        // The `box` column is an index into this array, so its order must follow the rows: 0
        // plain, 1 information, 2 error, 3 start-up failure.
        const std::array<void (*)(const QString&), 4> show = {&ShowPlainMessage, &ShowInformation, &ShowErrorBox,
                                                              &ShowStartupFailureBox};

        show.at(static_cast<std::size_t>(box))(text);

        QCOMPARE(boxes.take(), QStringList{text + u" | auteur: l apostrophe équipe | "_qs + description});
    }

    // A panel, as Qt gives a group box, is « tableau de bord » in French;
    // a section is not announced at all.
    void groupBoxesAreSectionsThatKeepTheirTitle_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("result") << u"Form2"_qs << u"GroupBox1"_qs << u"résultat"_qs;
        QTest::newRow("help") << u"Form2"_qs << u"GroupBox2"_qs << u"aide"_qs;
        QTest::newRow("molar-mass log") << u"Form1"_qs << u"GroupBox1"_qs << u"détail des calculs"_qs;
    }

    // The expected names have no outer spaces, whereas the captions do: "  résultat " in
    // layout_test.cpp must be spoken as "résultat".
    void groupBoxesAreSectionsThatKeepTheirTitle()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QWidget* window = windowName == u"Form1"_qs ? static_cast<QWidget*>(program->form1) : program->form2.get();

        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Control(window, name));

        QCOMPARE(box->role(), QAccessible::Section);
        QCOMPARE(box->text(QAccessible::Name), title);
    }

    void theResultIsAnnouncedAtEachValidation_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("announcement");
        QTest::newRow("mass to weigh") << u"Form2"_qs << u"Button25"_qs
                                       << u"masse de soluté solide nécessaire, 2.497E+00 grammes, ou 2.497 grammes"_qs;
        QTest::newRow("molar mass") << u"Form1"_qs << u"Button2"_qs << u"masse molaire, 249.7 grammes par mole"_qs;
    }

    void theResultIsAnnouncedAtEachValidation()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, button);
        QFETCH(QString, announcement);
        QWidget* window = program->form2.get();
        // form1 must be visible before the click, as a child of a hidden window receives no Show
        // event.
        if (windowName == u"Form1"_qs) {
            window = program->form1;
            window->show();
        }
        // 1 × 0.01 × 249.7 = 2.497, announced in both notations. The row for form1 does not depend
        // on these fields: its 249.7 comes from the formula the window starts with.
        field(program->form2.get(), "Edit21")->setText(u"1"_qs);
        field(program->form2.get(), "Edit22")->setText(u"0.01"_qs);
        field(program->form2.get(), "Edit23")->setText(u"249.7"_qs);
        auto* announcer = Control(window, u"announcer"_qs);
        QVERIFY(announcer != nullptr);
        QVERIFY(!announcer->isVisible());
        ShowCounter counter;
        announcer->installEventFilter(&counter);
        QWidget* const pressed = Find<QWidget>(window, button);
        window->activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus check at the end needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(window));
        pressed->setFocus(Qt::TabFocusReason);

        // Two rounds with the same input: the text does not change, yet the count must reach 1 and
        // then 2, so the announcer has to be hidden again before the second announcement.
        for (int validation = 1; validation <= 2; ++validation) {
            Click(window, button);
            // Shown anew each time: a change the screen reader hears.
            QCOMPARE(counter.shows, validation);
        }

        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(announcer);
        QCOMPARE(spoken->role(), QAccessible::Notification);
        QCOMPARE(spoken->text(QAccessible::Name), announcement);
        QVERIFY(!spoken->state().invisible);
        // With no size and no focus policy the announcer covers nothing and is no Tab stop, and
        // the focus must still be on the pressed button.
        QCOMPARE(announcer->size(), QSize(0, 0));
        QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QApplication::focusWidget(), pressed);
    }
};

} // namespace dosivane::test

int main(int argc, char** argv)
{
    dosivane::test::ScreenReaderTest test;
    return dosivane::test::RunWindowTests(test, argc, argv);
}

#include "screen_reader_test.moc"
