// The solution-preparation window, the main window, driven through its real
// buttons.
#include "ui_test_fixture.h"

#include "core/number_text.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#ifndef _WIN32
#include <locale.h>
#endif

namespace dosivane::test {
namespace {

// The memo holds this many lines before the first validation. The tests cut it here, so log index
// 0 is the line just below the help text.
constexpr int HelpLineCount = 54;

QString ErrorBox(const QString& text)
{
    return BoxDescription(QStringLiteral("Dosivane"), QMessageBox::Critical, text);
}

const QString EmptyBox = BoxDescription(QStringLiteral("Dosivane"), QMessageBox::NoIcon,
                                        QStringLiteral("il faut entrer des nombres réels"));
const QString NotRealBox = BoxDescription(QStringLiteral("Information"), QMessageBox::Information,
                                          QStringLiteral("erreur  de dépassement de capacité;vous n avez pas entré un nombre réel;"));

} // namespace

// WindowTest::cleanup() fails when box records are left over. A function that expects boxes must
// therefore take them, and one that never mentions boxes also checks that none opened.
class SolutionWindowTest : public WindowTest {
    Q_OBJECT

private:
    QWidget* form2() const { return program->form2.get(); }
    QLineEdit* field(const char* name) const { return Find<QLineEdit>(form2(), QString::fromLatin1(name)); }
    QStringList memo() const { return Lines(*Find<QPlainTextEdit>(form2(), QStringLiteral("aide"))); }

    // V, c and M as the pupil types them.
    void enter(const QString& volume, const QString& concentration, const QString& molarMass)
    {
        field("Edit21")->setText(volume);
        field("Edit22")->setText(concentration);
        field("Edit23")->setText(molarMass);
    }
    void validate() { Click(form2(), QStringLiteral("Button25")); }

private slots:
    void validatingAtStartAppendsTheLogBelowTheHelpText()
    {
        const QStringList help = memo();
        QCOMPARE(help.size(), HelpLineCount);
        QCOMPARE(help.first(), QStringLiteral("remarque préliminaire:"));
        QCOMPARE(help.last(), QStringLiteral("  m= 7.491 g"));

        // The fields are left as the program starts them and count as 0, so the results and the
        // log are those of V = 0, c = 0 and M = 0.
        validate();

        QCOMPARE(field("Edit24")->text(), QStringLiteral("0.000E+00"));
        QCOMPARE(field("Edit25")->text(), QStringLiteral("0.000"));
        const QStringList lines = memo();
        QCOMPARE(lines.size(), HelpLineCount + 21);
        QCOMPARE(lines.mid(0, HelpLineCount), help);
        const QStringList log = lines.mid(HelpLineCount);
        QCOMPARE(log.first(), QStringLiteral("voici le détail des calculs effectués par l ordinateur"));
        QCOMPARE(log[3], QStringLiteral("V=0L"));
        QCOMPARE(log[6], QStringLiteral(" c =0mol/L"));
        QCOMPARE(log[9], QStringLiteral("ici , on a : n=0mol/L x0L"));
        QCOMPARE(log[17], QStringLiteral("ici on a : m =0g/molx0mol"));
        QCOMPARE(log.last(), QStringLiteral("vous pouvez utiliser la calculatrice de windows pour vérifier les calculs"));
    }

    void aBadConcentrationShowsTheCheckThenTheErrorBox_data()
    {
        QTest::addColumn<QString>("concentration");
        QTest::addColumn<QString>("checkBox");

        QTest::newRow("empty") << QString() << EmptyBox;
        // Blanks do not count as an empty field: they get the box of a text that is no number.
        QTest::newRow("blanks only") << QStringLiteral("   ") << NotRealBox;
        QTest::newRow("not a number") << QStringLiteral("abc") << NotRealBox;
        QTest::newRow("decimal comma") << QStringLiteral("0,01") << NotRealBox;
    }

    void aBadConcentrationShowsTheCheckThenTheErrorBox()
    {
        QFETCH(QString, concentration);
        QFETCH(QString, checkBox);
        // The later fields are not examined, even when they are empty too.
        enter(QString(), concentration, QString());

        validate();

        // The conversion error quotes the field as typed: "abc" gives "'abc' is not a valid
        // floating point value." and an empty field gives "''" in front.
        QCOMPARE(boxes->takeBoxes(),
                 (QStringList{checkBox, ErrorBox(QStringLiteral("'%1' is not a valid floating point value.").arg(concentration))}));
        // A finished validation of zeros writes 0.000E+00 here, so a plain 0 shows that no result
        // was written.
        QCOMPARE(field("Edit24")->text(), QStringLiteral("0"));
        QCOMPARE(memo().size(), HelpLineCount);
    }

    void aValueBeyondTheDoubleRangeShowsOnlyTheOverflow()
    {
        // 1e400 is well formed but exceeds the largest double, about 1.8e308, so it gives one box
        // where a refused text gives two.
        enter(QStringLiteral("1"), QStringLiteral("1e400"), QStringLiteral("1"));

        validate();

        QCOMPARE(boxes->takeBoxes(), QStringList{ErrorBox(QStringLiteral("Floating point overflow."))});
        QCOMPARE(memo().size(), HelpLineCount);
    }

    void anOverflowOfNLeavesTheMassAndTheFirstSevenLines()
    {
        // n = 1e200 x 1e200 = 1e400 does not fit a double, while m = 1e400 x 1e-200 = 1e200 does,
        // so the mass is still expected in its field.
        enter(QStringLiteral("1e200"), QStringLiteral("1e200"), QStringLiteral("1e-200"));

        validate();

        QCOMPARE(boxes->takeBoxes(), QStringList{ErrorBox(QStringLiteral("Floating point overflow."))});
        QCOMPARE(field("Edit24")->text(), QStringLiteral("1.000E+200"));
        const QStringList log = memo().mid(HelpLineCount);
        // The log stops at index 6, the c line. The line giving n, at index 9 of a full log, is
        // not reached.
        QCOMPARE(log.size(), 7);
        QCOMPARE(log.last(), QStringLiteral(" c =1E200mol/L"));
    }

    void twoValidationsKeepBothLogsUntilTheReset()
    {
        // m = 1 x 0.01 x 249.7 = 2.497, shown in scientific notation in Edit24 and with three
        // decimals in Edit25.
        enter(QStringLiteral("1"), QStringLiteral("0.01"), QStringLiteral("249.7"));

        validate();
        validate();

        QCOMPARE(field("Edit24")->text(), QStringLiteral("2.497E+00"));
        QCOMPARE(field("Edit25")->text(), QStringLiteral("2.497"));
        const QStringList log = memo().mid(HelpLineCount);
        QCOMPARE(log.size(), 42);
        QCOMPARE(log.mid(21), log.mid(0, 21));
        QCOMPARE(log[18], QStringLiteral("Soit : m = 2.497E+00g  en notation scientfique normalisée"));

        // The reset replaces the whole memo, help text included, and leaves the fields empty
        // rather than at 0.
        Click(form2(), QStringLiteral("Button31"));

        QCOMPARE(memo(), (QStringList{QStringLiteral("Remarque préliminaire"),
                                      QStringLiteral("le séparateur pour les nombres décimaux"),
                                      QStringLiteral("est soit la virgule soit le point"),
                                      QStringLiteral("suivant les ordinateurs.")}));
        for (const char* name : {"Edit21", "Edit22", "Edit23", "Edit24", "Edit25"})
            QCOMPARE(field(name)->text(), QString());
    }

    // Linux names the regional settings in the environment; Windows
    // announces their changes itself (windows_desktop_test.cpp).
#ifndef _WIN32
    void aSettingsChangeReloadsTheDecimalMarkForTheNextValidation()
    {
        // A trial load only, made before the environment is touched because QSKIP leaves the
        // function at once.
        const locale_t french = newlocale(LC_NUMERIC_MASK, "fr_FR.UTF-8", locale_t{});
        if (french == locale_t{})
            QSKIP("the fr_FR.UTF-8 locale is not installed (tools/test.sh generates it)");
        freelocale(french);
        const QByteArray savedLocale = qgetenv("LC_ALL");
        enter(QStringLiteral("2"), QStringLiteral("0.5"), QStringLiteral("10"));
        validate();

        qputenv("LC_ALL", "fr_FR.UTF-8");
        QEvent localeChange(QEvent::LocaleChange);
        // sendEvent() returns after Application::event() has reloaded the mark, so the next
        // validation already reads the comma in "0,5".
        QCoreApplication::sendEvent(qApp, &localeChange);
        enter(QStringLiteral("2"), QStringLiteral("0,5"), QStringLiteral("10"));
        validate();
        // Read before the environment is put back, but compared only afterwards: a failing
        // QCOMPARE returns at once and would leave the French settings to later functions.
        const char markAfterChange = DecimalMark();
        qputenv("LC_ALL", savedLocale);
        LoadDecimalMark();

        QCOMPARE(markAfterChange, ',');
        QCOMPARE(field("Edit25")->text(), QStringLiteral("10,000"));
        const QStringList log = memo().mid(HelpLineCount);
        QCOMPARE(log[6], QStringLiteral(" c =0.5mol/L"));
        // The second log starts 21 lines after the first, so its c line is at 27. The first log
        // keeps its point, as a reload does not rewrite lines already shown.
        QCOMPARE(log[21 + 6], QStringLiteral(" c =0,5mol/L"));
    }
#endif

    void quitting_data()
    {
        QTest::addColumn<bool>("byQuitButton");
        QTest::newRow("quit button shows the credit first") << true;
        QTest::newRow("title-bar close ends at once") << false;
    }

    void quitting()
    {
        QFETCH(bool, byQuitButton);
        // The program's own event loop runs, and must end by itself.
        QTimer::singleShot(0, form2(), [&] {
            // Runs once exec() below has started, so that closing the window ends that loop.
            // Capturing by reference works because exec() returns before the locals go.
            if (byQuitButton)
                Click(form2(), QStringLiteral("Button22"));
            else
                form2()->close();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the program has not ended after five seconds, exit code 1 makes the comparison below
        // fail instead of leaving the test hanging.
        QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);

        QCOMPARE(QApplication::exec(), 0);

        const QStringList shown = boxes->takeBoxes();
        QCOMPARE(shown.size(), byQuitButton ? 1 : 0);
        if (byQuitButton)
            QVERIFY2(shown[0].startsWith(BoxDescription(QStringLiteral("Dosivane"), QMessageBox::NoIcon, QStringLiteral("auteur: "))),
                     qPrintable(shown[0]));
        QVERIFY(!form2()->isVisible());
    }
};

} // namespace dosivane::test

int main(int argc, char** argv)
{
    // The test object can be made before the application object because its windows are built only
    // in init(), which runs inside RunWindowTests().
    dosivane::test::SolutionWindowTest test;
    return dosivane::test::RunWindowTests(test, argc, argv);
}

#include "solution_window_test.moc"
