// Every control of both windows as the layouts define it: kind, place and
// size at 96 dpi, caption or initial text, font pixel size and weight, place
// in the Tab sequence, tooltip, and an accessible name and description for
// whatever the pupil can type into or press.
#include "ui_test_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>

using namespace Qt::StringLiterals;

namespace dosivane::test {
namespace {

// Compares the live controls of the two windows with a fixed table that holds one row per control.
// The `_data` slot turns each ControlRow into a test row tagged "window.name"; the test takes the
// control's name back from that tag and the other values from the columns. TextOf and TabSequence
// reduce a live widget to the text and the Tab position that the table records. All tests of the
// class share one ProgramWindows, built in initTestCase, so a test that changed a control would
// disturb the rows after it.
struct ControlRow {
    const char* window;
    // Unique only within its window: "Label2", "Label3" and "GroupBox1" occur in both, so a
    // control is identified by window and name together.
    const char* name;
    // Compared with the exact class name in the meta-object. A subclass that declares Q_OBJECT
    // reports its own name and would no longer match.
    const char* kind;
    // Memo1 at {24, 16} inside GroupBox1 at {8, 328} therefore stands at (32, 344) in the window.
    std::array<int, 4> geometry; // left, top, width, height in the window or its group box
    QString text;                // caption, initial text, or a memo's first line
    // Compared with QFont::pixelSize(), which is -1 for a font whose size was set in points, so
    // the windows must set their fonts in pixels.
    int fontPixels;
    bool bold;
    int tabPosition;             // place in the Tab sequence; -1: not reached by Tab
    // Empty means that the control must have no tooltip; its display time is then not checked.
    QString tooltip;
};

// Label2 of Form1 is 10 pixels wider than in the original design so that its
// text fits in the substituted font (the original sized its labels to their text).
const ControlRow Controls[] = {
    {"Form1", "Label2", "QLabel", {8, 288, 424, 24}, u"la masse molaire de cette entité   si elle existe est:"_s, 19, false, -1, u""_s},
    {"Form1", "Label3", "QLabel", {568, 288, 61, 29}, u"g/mol"_s, 24, false, -1, u""_s},
    {"Form1", "Label4", "QLabel", {336, 96, 32, 125}, u"("_s, 96, false, -1, u""_s},
    {"Form1", "Label5", "QLabel", {568, 96, 32, 125}, u")"_s, 96, false, -1, u""_s},
    {"Form1", "Button1", "QPushButton", {40, 48, 225, 25}, u"commencer un calcul de masse molaire"_s, 11, false, 0, u""_s},
    {"Form1", "Edit1", "QLineEdit", {40, 136, 65, 54}, u"Cu"_s, 40, false, 1, u"entrer le premier  élément"_s},
    {"Form1", "Edit2", "QLineEdit", {104, 192, 33, 37}, u"1"_s, 24, false, 2, u"entrer le nombre d'entités  de ce premier élément"_s},
    {"Form1", "Edit3", "QLineEdit", {136, 136, 65, 54}, u"S"_s, 40, false, -1, u"entrer  le second élément"_s},
    {"Form1", "Edit4", "QLineEdit", {200, 192, 33, 37}, u"1"_s, 24, false, 3, u"entrer le nombre d'entités  de ce second élément"_s},
    {"Form1", "Edit5", "QLineEdit", {232, 136, 65, 54}, u"O"_s, 40, false, 4, u"entrer le troisieme élément"_s},
    {"Form1", "Edit6", "QLineEdit", {296, 192, 33, 37}, u"4"_s, 24, false, 5, u"entrer le nombre d'entités  de ce troisieme élément "_s},
    {"Form1", "Edit7", "QLineEdit", {368, 136, 65, 54}, u"H"_s, 40, false, 6, u"entrer le quatrieme élément"_s},
    {"Form1", "Edit8", "QLineEdit", {432, 192, 33, 37}, u"2"_s, 24, false, 7, u"entrer le nombre d'entités de ce quatrieme élément"_s},
    {"Form1", "Button2", "QPushButton", {440, 240, 113, 25}, u"VALIDER"_s, 11, false, 8, u"cliquer ici pour calculer la masse molaire "_s},
    {"Form1", "Edit9", "QLineEdit", {432, 288, 121, 32}, u"249.7"_s, 19, false, 9, u""_s},
    {"Form1", "GroupBox1", "QGroupBox", {8, 328, 569, 233}, u"détail des calculs "_s, 11, false, -1, u""_s},
    {"Form1", "Memo1", "QPlainTextEdit", {24, 16, 521, 209}, u"déroulement des calculs de cette masse molaire"_s, 16, false, 10, u""_s},
    {"Form1", "Button3", "QPushButton", {552, 48, 75, 25}, u"Quitter"_s, 11, false, 11, u""_s},
    {"Form1", "Button4", "QPushButton", {432, 48, 75, 25}, u"à propos"_s, 11, false, 12, u""_s},
    {"Form1", "Edit10", "QLineEdit", {472, 136, 65, 54}, u"O"_s, 40, false, 13, u"entrer le cinquième élément"_s},
    {"Form1", "Edit11", "QLineEdit", {536, 192, 33, 37}, u"1"_s, 24, false, 14, u"entrer le nombre d'entités de ce cinquième élément"_s},
    {"Form1", "Edit12", "QLineEdit", {600, 192, 33, 37}, u"5"_s, 24, false, 15, u""_s},
    {"Form1", "Button53", "QPushButton", {40, 8, 585, 25}, u"utiliser la calculatrice de WINDOWS pour vérifier "_s, 16, false, 16, u""_s},
    {"Form2", "Button31", "QPushButton", {32, 22, 545, 25}, u"préparation d'une nouvelle solution"_s, 19, false, 6, u""_s},
    {"Form2", "Button22", "QPushButton", {624, 22, 75, 25}, u"quitter"_s, 19, false, 5, u""_s},
    {"Form2", "Label22", "QLabel", {144, 94, 285, 24}, u"Volume de solution à préparer"_s, 19, true, -1, u""_s},
    {"Form2", "Edit21", "QLineEdit", {456, 86, 121, 32}, u"0"_s, 19, false, 4, u""_s},
    {"Form2", "Label23", "QLabel", {608, 94, 12, 24}, u"L"_s, 19, true, -1, u""_s},
    {"Form2", "Label26", "QLabel", {168, 142, 259, 24}, u"concentration de la solution"_s, 19, true, -1, u""_s},
    {"Form2", "Edit22", "QLineEdit", {456, 134, 121, 32}, u"0"_s, 19, false, 3, u""_s},
    {"Form2", "Label25", "QLabel", {600, 142, 52, 24}, u"mol/L"_s, 19, true, -1, u""_s},
    {"Form2", "Label24", "QLabel", {144, 182, 290, 24}, u"masse molaire du soluté solide"_s, 19, true, -1, u""_s},
    {"Form2", "Edit23", "QLineEdit", {456, 182, 121, 32}, u"0"_s, 19, false, 2, u""_s},
    {"Form2", "Label41", "QLabel", {600, 182, 53, 24}, u"g/mol"_s, 19, true, -1, u""_s},
    {"Form2", "Button25", "QPushButton", {96, 230, 241, 25}, u" valider les données"_s, 19, true, 0, u""_s},
    {"Form2", "Button21", "QPushButton", {360, 230, 345, 25}, u"utiliser le calculateur de masse molaire"_s, 16, false, 1, u""_s},
    {"Form2", "GroupBox1", "QGroupBox", {0, 272, 697, 89}, u"  résultat "_s, 19, false, -1, u""_s},
    {"Form2", "Label1", "QLabel", {16, 33, 329, 24}, u"masse de soluté solide  nécessaire"_s, 19, true, -1, u""_s},
    {"Form2", "Edit24", "QLineEdit", {360, 28, 113, 32}, u"0"_s, 19, false, 7, u""_s},
    {"Form2", "Label2", "QLabel", {480, 32, 53, 24}, u"g    ou"_s, 19, false, -1, u""_s},
    {"Form2", "Edit25", "QLineEdit", {544, 32, 121, 32}, u"0"_s, 19, false, 8, u""_s},
    {"Form2", "Label3", "QLabel", {680, 40, 13, 24}, u"g"_s, 19, true, -1, u""_s},
    {"Form2", "GroupBox2", "QGroupBox", {0, 368, 697, 153}, u"aide"_s, 19, false, -1, u""_s},
    {"Form2", "aide", "QPlainTextEdit", {24, 32, 641, 113}, u"remarque préliminaire:"_s, 16, false, 9, u""_s},
    {"Form2", "Button52", "QPushButton", {64, 528, 585, 25}, u"utiliser la calculatrice de WINDOWS pour vérifier "_s, 16, false, 10, u""_s},
};

// Tries each kind in turn and returns an empty string for a widget of no listed kind.
// QAbstractButton is enough for the push buttons because the text belongs to that base class.
QString TextOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->title();
    // Only the first line counts, so a memo's row in the table need not repeat its whole text.
    // constFirst() requires that Lines returns at least one line.
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
        return Lines(*memo).constFirst();
    return {};
}

// The controls the Tab key reaches, in order, starting from the window.
QList<QWidget*> TabSequence(QWidget* window)
{
    QList<QWidget*> sequence;
    // The focus chain is a ring that leads back to the window, which ends the loop. It also links
    // widgets that Tab skips, hence the policy test: StrongFocus contains the TabFocus bit and
    // passes, ClickFocus and NoFocus do not. Visibility is not tested, so the order can be read
    // from a window that has not been shown.
    for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain())
        if (widget->window() == window && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            sequence << widget;
    return sequence;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private:
    // Filled in initTestCase and not in a constructor, because main builds the test object without
    // having created an application, and Qt widgets cannot exist before one.
    std::unique_ptr<ProgramWindows> program;

    QWidget* window(const QString& name) const
    {
        // The two branches have different pointer types; casting one to QWidget* gives the
        // conditional expression a common type.
        return name == u"Form1"_s ? static_cast<QWidget*>(program->form1) : program->form2.get();
    }

private slots:
    void initTestCase()
    {
        program = std::make_unique<ProgramWindows>();
        // Qt normally polishes a widget and its children when it is first shown. This test does
        // not show form1, so it asks for that step itself before fonts and sizes are read.
        program->form1->ensurePolished();
    }

    // Deletes the windows while the test is still running, rather than when the test object goes
    // out of scope in main.
    void cleanupTestCase() { program.reset(); }

    void theWindowsHaveTheirCaptionsAndDesignSizes()
    {
        QCOMPARE(program->form1->windowTitle(), u"calcul d'une masse molaire  "_s);
        QCOMPARE(program->form2->windowTitle(), u"préparation d'une solution de concentration donnée"_s);
        QCOMPARE(program->form1->size(), QSize(719, 585));
        // An exact comparison: any further state flag beside WindowMaximized would fail.
        QCOMPARE(program->form1->windowState(), Qt::WindowMaximized);
        QVERIFY(program->form2->isWindow() && program->form2->isMaximized());
        // A maximized window's size() is that of the screen area it fills, so the design size is
        // read from the geometry it would return to.
        QCOMPARE(program->form2->normalGeometry().size(), QSize(731, 585));
    }

    void everyControlIsAsDesigned_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontPixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("tabPosition");
        QTest::addColumn<QString>("tooltip");
        for (const ControlRow& row : Controls) {
            const auto& [left, top, width, height] = row.geometry;
            // The tag is more than a label: for "Form1.Edit1" the test takes "Edit1" from it to
            // find the control, so its format and the split there must change together.
            QTest::addRow("%s.%s", row.window, row.name)
                << QString::fromLatin1(row.window) << QString::fromLatin1(row.kind)
                << QRect(left, top, width, height) << row.text << row.fontPixels << row.bold
                << row.tabPosition << row.tooltip;
        }
    }

    // A failed QCOMPARE leaves the function, so a row reports just its first difference, in the
    // order of the checks below.
    void everyControlIsAsDesigned()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, fontPixels);
        QFETCH(bool, bold);
        QFETCH(int, tabPosition);
        QFETCH(QString, tooltip);
        // section(u'.', 1) keeps everything after the first dot.
        const QString name = QString::fromLatin1(QTest::currentDataTag()).section(u'.', 1);
        QWidget* const control = Control(window(windowName), name);
        QVERIFY(control != nullptr);

        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(TextOf(control), text);
        QCOMPARE(control->font().pixelSize(), fontPixels);
        // bold() is true for any weight above Medium, so this tells bold from not bold without
        // fixing the exact weight.
        QCOMPARE(control->font().bold(), bold);
        // indexOf gives -1 for a control missing from the sequence, the same value the table uses.
        // In Form1, Edit3 has -1, so Edit4 at 3 directly follows Edit2 at 2.
        QCOMPARE(TabSequence(window(windowName)).indexOf(control), tabPosition);
        QCOMPARE(control->toolTip(), tooltip);
        // Checked only where there is a tooltip, since a control without one may keep Qt's default
        // duration.
        if (!tooltip.isEmpty())
            QCOMPARE(control->toolTipDuration(), 2500);
        // Labels and group boxes are exempt; the buttons, line edits and memos in the table must
        // have both a name and a description.
        if (qobject_cast<QLabel*>(control) == nullptr && qobject_cast<QGroupBox*>(control) == nullptr) {
            QVERIFY(!control->accessibleName().isEmpty());
            QVERIFY(!control->accessibleDescription().isEmpty());
        }
    }
};

} // namespace dosivane::test

int main(int argc, char** argv)
{
    dosivane::test::LayoutTest test;
    return dosivane::test::RunWindowTests(test, argc, argv);
}

#include "layout_test.moc"
