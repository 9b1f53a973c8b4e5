// The molar-mass window driven through its real buttons.
#include "ui_test_fixture.h"

#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>

namespace dosivane::test {
namespace {

// Clicks the buttons of form1 and compares the memo, the fields and the message boxes with exact
// French texts. An expected memo is put together from a starting text, InitialMemo or ResetMemo,
// then five partial results and ClosingLines. The fixture's `boxes` reports the message boxes that
// appeared and runs a callback once a modal window is up. That callback is registered before the
// click that opens the window, because the click returns only after the window has closed.
const QString Separator = QStringLiteral("_____________________________________________");
// The empty second entry is part of the starting text: the results are appended after it, whereas
// ResetMemo has no such blank line.
const QStringList InitialMemo = {QStringLiteral("déroulement des calculs de cette masse molaire"), QString()};
const QStringList ResetMemo = {QStringLiteral(" vous trouverez ici le détail des calculs "),
                               QStringLiteral("effectués par l ordinateur")};

// The total is passed as text because its format matters: a zero mass must read "0.0", not "0".
QStringList ClosingLines(const QString& total)
{
    return {Separator, QStringLiteral(" en additionnant les résultats partiels "),
            QStringLiteral(" et en arrondissant au dixième "),
            QStringLiteral("on trouve M =") + total + QStringLiteral(" g/mol"), Separator};
}

// Also used as a prefix with startsWith, which works as long as BoxDescription puts the box's text
// last.
QString PlainBox(const QString& text)
{
    return BoxDescription(QStringLiteral("Dosivane"), QMessageBox::NoIcon, text);
}

} // namespace

class MolarMassWindowTest : public WindowTest {
    Q_OBJECT

private:
    // The result of Find is used unchecked, so the name must be that of an existing line edit in
    // form1.
    QString text(const char* field) const { return Find<QLineEdit>(program->form1, QString::fromLatin1(field))->text(); }
    QStringList memo() const { return Lines(*Find<QPlainTextEdit>(program->form1, QStringLiteral("Memo1"))); }

private slots:
    // Qt Test finds init() by name and runs this one, so the fixture's own init() has to be called
    // from here, before form1 is used.
    void init()
    {
        WindowTest::init();
        program->form1->show();
    }

    void validatingTheDefaultFormulaAppendsTenLinesAndShowsItsMass()
    {
        Click(program->form1, QStringLiteral("Button2"));

        // The last two counts are multiplied by the 5 in Edit12: H 2 × 5 = 10 and O 1 × 5 = 5. The
        // partial masses add up to 249.6783, rounded to 249.7.
        const QStringList expected = InitialMemo + QStringList{
            QStringLiteral(" calcul partiel de  M {Cu}X 1=63.54"),
            QStringLiteral(" calcul partiel de  M {S}  X 1=32.064"),
            QStringLiteral(" calcul partiel de  M {O}  X 4=63.9976"),
            QStringLiteral(" calcul partiel de  M {H}  X 10=10.0797"),
            QStringLiteral(" calcul partiel de  M {O}  X 5=79.997"),
        } + ClosingLines(QStringLiteral("249.7"));
        QCOMPARE(memo(), expected);
        QCOMPARE(text("Edit9"), QStringLiteral("249.7"));
    }

    void validatingAfterAResetMatchesTheEmptyEntryInEverySlot()
    {
        Click(program->form1, QStringLiteral("Button1"));

        QCOMPARE(memo(), ResetMemo);
        for (const char* symbol : {"Edit1", "Edit3", "Edit5", "Edit7", "Edit10"})
            QCOMPARE(text(symbol), QString());
        for (const char* zero : {"Edit2", "Edit4", "Edit6", "Edit8", "Edit9", "Edit11", "Edit12"})
            QCOMPARE(text(zero), QStringLiteral("0"));

        Click(program->form1, QStringLiteral("Button2"));

        // Empty symbols with count 0 are accepted and still produce one line each. The first line
        // has no space between the brace and X, the other four have two.
        const QStringList expected = ResetMemo + QStringList{
            QStringLiteral(" calcul partiel de  M {}X 0=0"),
            QStringLiteral(" calcul partiel de  M {}  X 0=0"),
            QStringLiteral(" calcul partiel de  M {}  X 0=0"),
            QStringLiteral(" calcul partiel de  M {}  X 0=0"),
            QStringLiteral(" calcul partiel de  M {}  X 0=0"),
        } + ClosingLines(QStringLiteral("0.0"));
        QCOMPARE(memo(), expected);
        QCOMPARE(text("Edit9"), QStringLiteral("0.0"));
    }

    // Two counts are invalid, the empty Edit4 and "abc" in Edit12, yet one box is expected,
    // quoting the empty one: validation stops at the first bad count. Neither the memo nor Edit9
    // may have been touched by then, so no partial line may be written before the counts are
    // accepted.
    void aRejectedCountShowsTheErrorBoxAndChangesNothing()
    {
        Find<QLineEdit>(program->form1, QStringLiteral("Edit4"))->clear();
        Find<QLineEdit>(program->form1, QStringLiteral("Edit12"))->setText(QStringLiteral("abc"));

        Click(program->form1, QStringLiteral("Button2"));

        QCOMPARE(boxes->takeBoxes(), QStringList{BoxDescription(QStringLiteral("Dosivane"), QMessageBox::Critical,
                                                                QStringLiteral("'' is not a valid integer value."))});
        QCOMPARE(memo(), InitialMemo);
        QCOMPARE(text("Edit9"), QStringLiteral("249.7"));
        QVERIFY(program->form1->isVisible());
    }

    void aboutNamesTheToolkitAndTheCompiler()
    {
        Click(program->form1, QStringLiteral("Button4"));

        const QStringList shown = boxes->takeBoxes();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(PlainBox(QStringLiteral("réalisé avec Qt " QT_VERSION_STR))), qPrintable(shown[0]));
        // The compiler by its release numbers, then the processor.
        static const QRegularExpression compiler(QStringLiteral(" et (GCC|Clang) \\d+\\.\\d+\\.\\d+ \\(projet (GNU|LLVM)\\)"
                                                                " pour (x86-64|arm64|WebAssembly);"));
        // The pattern is not anchored, so it may match anywhere in the description; the start and
        // the end of the text are checked separately.
        QVERIFY2(compiler.match(shown[0]).hasMatch(), qPrintable(shown[0]));
        QVERIFY(shown[0].endsWith(QStringLiteral("; outil destiné aux élèves de seconde de lycée ")));
    }

    void reopenedFromTheMainWindowItShowsWhatItHadWhenClosed()
    {
        // init() has already shown the window, so it is hidden first and Button21 can open it as a
        // modal window.
        program->form1->hide();
        auto* form2MolarMass = Find<QLineEdit>(program->form2.get(), QStringLiteral("Edit23"));
        // Differs from the mass in form1, so the later check proves that closing form1 does not
        // copy its result into Edit23.
        form2MolarMass->setText(QStringLiteral("58.4"));

        boxes->whenShown(program->form1, [&] {
            QCOMPARE(QApplication::activeModalWidget(), program->form1);
            Find<QLineEdit>(program->form1, QStringLiteral("Edit1"))->setText(QStringLiteral("Na"));
            Click(program->form1, QStringLiteral("Button2"));
            Click(program->form1, QStringLiteral("Button3")); // "Quitter": the credit, then the window closes
        });
        Click(program->form2.get(), QStringLiteral("Button21"));

        const QStringList credit = boxes->takeBoxes();
        QCOMPARE(credit.size(), 1);
        QVERIFY2(credit[0].startsWith(PlainBox(QStringLiteral("auteur: "))), qPrintable(credit[0]));
        QVERIFY(!program->form1->isVisible());
        QCOMPARE(form2MolarMass->text(), QStringLiteral("58.4"));
        const QStringList memoWhenClosed = memo();
        const QString massWhenClosed = text("Edit9");

        // Filled inside the callback, while the window is open, and compared after the click has
        // returned.
        QStringList memoWhenReopened;
        QString symbolWhenReopened;
        QString massWhenReopened;
        boxes->whenShown(program->form1, [&] {
            memoWhenReopened = memo();
            symbolWhenReopened = text("Edit1");
            massWhenReopened = text("Edit9");
            program->form1->close(); // the title-bar close button: no credit
        });
        Click(program->form2.get(), QStringLiteral("Button21"));

        QCOMPARE(symbolWhenReopened, QStringLiteral("Na"));
        QCOMPARE(memoWhenReopened, memoWhenClosed);
        QCOMPARE(massWhenReopened, massWhenClosed);
        QVERIFY(!program->form1->isVisible());
    }

    void readRightToLeftTheControlsKeepTheirPlacesAndTheTextsTurn()
    {
        // The layout's controls, not the parts Qt makes inside them (a memo's
        // scroll bar does move to the left).
        QMap<QWidget*, QRect> places;
        for (QWidget* control : program->form1->findChildren<QWidget*>())
            if (!control->objectName().isEmpty() && !control->objectName().startsWith(u"qt_"))
                places[control] = control->geometry();
        // layout_test.cpp lists 23 controls for Form1. The minimum keeps the loop below from
        // passing on an empty or shortened map.
        QVERIFY(places.size() >= 23);

        program->form1->ReadRightToLeft();

        for (auto [control, place] : places.asKeyValueRange())
            QCOMPARE(control->geometry(), place);
        auto* symbol = Find<QLineEdit>(program->form1, QStringLiteral("Edit1"));
        auto* second = Find<QLineEdit>(program->form1, QStringLiteral("Edit3"));
        QCOMPARE(symbol->layoutDirection(), Qt::RightToLeft);
        // visualAlignment turns a leading or trailing alignment into the side really used, and the
        // mask drops the vertical flags. A plain AlignLeft becomes AlignRight when read right to
        // left.
        QCOMPARE(QStyle::visualAlignment(symbol->layoutDirection(), symbol->alignment()) & (Qt::AlignLeft | Qt::AlignRight),
                 Qt::AlignRight);
        // Edit3 reads right to left but keeps its text on the left.
        QCOMPARE(second->layoutDirection(), Qt::RightToLeft);
        // To end up on the left here, Edit3 needs either AlignRight, which is mirrored, or
        // AlignLeft combined with AlignAbsolute.
        QCOMPARE(QStyle::visualAlignment(second->layoutDirection(), second->alignment()) & (Qt::AlignLeft | Qt::AlignRight),
                 Qt::AlignLeft);
    }
};

} // namespace dosivane::test

int main(int argc, char** argv)
{
    dosivane::test::MolarMassWindowTest test;
    return dosivane::test::RunWindowTests(test, argc, argv);
}

#include "molar_mass_window_test.moc"
