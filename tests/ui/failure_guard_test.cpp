// The one failure guard: the period rule of the error box, and a failure that
// escapes a click handler shown in the error box with the handler's earlier
// effects kept.
#include "ui/failure_guard.h"

#include "ui_test_fixture.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>
#include <string>

namespace dosivane::test {

// Qt Test runs the private slots and uses the slot with the suffix _data to supply rows to the one
// of the same name. Renaming one of the pair without the other breaks that link.
class FailureGuardTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxTextAddsAPeriodAfterCharactersBeyondIt_data()
    {
        // Column names and types must match the QFETCH lines of the test, and each row gives its
        // values in this order.
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QByteArray("") << QString();
        QTest::newRow("letter") << QByteArray("Floating point overflow") << QStringLiteral("Floating point overflow.");
        QTest::newRow("digit") << QByteArray("code 1") << QStringLiteral("code 1.");
        QTest::newRow("colon") << QByteArray("voir:") << QStringLiteral("voir:.");
        // In UTF-8 the last byte of é is 0xA9, which is negative as a signed char but must still
        // count as beyond the period.
        QTest::newRow("accented letter") << QByteArray("réel é") << QStringLiteral("réel é.");
        // The slash, 0x2F, directly follows the period, 0x2E, in ASCII, so it is the first
        // character to get one; the hyphen, 0x2D, is the last before it.
        QTest::newRow("slash") << QByteArray("g/") << QStringLiteral("g/.");
        QTest::newRow("period") << QByteArray("fin.") << QStringLiteral("fin.");
        QTest::newRow("quote") << QByteArray("'1.5'") << QStringLiteral("'1.5'");
        QTest::newRow("bracket") << QByteArray("(x)") << QStringLiteral("(x)");
        QTest::newRow("exclamation") << QByteArray("non!") << QStringLiteral("non!");
        QTest::newRow("comma") << QByteArray("a,") << QStringLiteral("a,");
        QTest::newRow("hyphen") << QByteArray("a-") << QStringLiteral("a-");
        QTest::newRow("blank") << QByteArray("a ") << QStringLiteral("a ");
    }

    void errorBoxTextAddsAPeriodAfterCharactersBeyondIt()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(std::string_view(message.constData(), static_cast<std::size_t>(message.size()))), shown);
    }

    void aFailureEscapingAHandlerIsShownAndTheProgramGoesOn()
    {
        BoxAnswerer boxes;
        QPushButton button;
        QString done;
        struct Window {
            QString* done;
            void click()
            {
                *done = QStringLiteral("before the failure");
                throw std::runtime_error("'abc' is not a valid floating point value");
            }
        } window{&done};
        QObject::connect(&button, &QPushButton::clicked, &button, [&window] {
            // The guard sits inside the slot, so the exception is stopped before it can pass
            // through Qt's signal and event delivery, which does not support that.
            RunGuarded([&window] { window.click(); });
        });

        QTest::mouseClick(&button, Qt::LeftButton);

        // Exactly one box is expected, its text ending in the added period because the message
        // ends in a letter.
        QCOMPARE(boxes.takeBoxes(),
                 QStringList{BoxDescription(QStringLiteral("Dosivane"), QMessageBox::Critical,
                                            QStringLiteral("'abc' is not a valid floating point value."))});
        QCOMPARE(done, QStringLiteral("before the failure"));
    }
};

} // namespace dosivane::test

int main(int argc, char** argv)
{
    // The test object holds no widgets, so it can be made before RunWindowTests is called; the
    // button is created inside its slot.
    dosivane::test::FailureGuardTest test;
    return dosivane::test::RunWindowTests(test, argc, argv);
}

#include "failure_guard_test.moc"
