// What the program does with Windows itself, through its real windows: the
// decimal mark reloaded when the system announces a settings change, the
// calculator started from its fixed place or from the system directory, and
// the result field keeping only characters of the OEM character set.
// Meant for a throwaway wine prefix: it changes the user's regional settings
// and files under C:\Windows, and puts them back afterwards.
#include "ui_test_fixture.h"

#include "core/number_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

namespace dosivane::test {
namespace {

QString WindowsDirectory(UINT (*query)(LPWSTR, UINT))
{
    wchar_t path[MAX_PATH];
    const UINT length = query(path, MAX_PATH);
    return QDir::fromNativeSeparators(QString::fromWCharArray(path, static_cast<int>(length)));
}

void SetUserDecimalSymbol(const QString& symbol)
{
    QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, reinterpret_cast<LPCWSTR>(symbol.utf16())));
}

// Sends `message` to every top-level window, as Windows does when a setting
// changes ("intl": the regional settings).
void Broadcast(UINT message)
{
    SendMessageTimeoutW(HWND_BROADCAST, message, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG,
                        5000, nullptr);
}

} // namespace

class WindowsDesktopTest : public WindowTest {
    Q_OBJECT

private:
    QWidget* form2() const { return program->form2.get(); }
    QLineEdit* field(const char* name) const { return Find<QLineEdit>(form2(), QString::fromLatin1(name)); }

    // The calculator's two places, and the stand-in's record of its starts.
    const QString fixedPlace = QStringLiteral("C:/Windows/Calc.exe");
    const QString systemPlace = WindowsDirectory(GetSystemDirectoryW) + QStringLiteral("/calc.exe");
    QTemporaryDir work;

    QString standIn() const
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/calculator_stand_in.exe");
    }
    QString startsLog() const { return work.filePath(QStringLiteral("starts.log")); }
    QStringList starts() const { return FileLines(startsLog()); }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        qputenv("DOSIVANE_STAND_IN_LOG", QDir::toNativeSeparators(startsLog()).toLocal8Bit());
        // What wine has at either place is set aside for the tests.
        for (const QString& place : {fixedPlace, systemPlace})
            if (QFile::exists(place))
                QVERIFY(QFile::rename(place, place + QStringLiteral(".saved")));
    }

    void cleanupTestCase()
    {
        for (const QString& place : {fixedPlace, systemPlace}) {
            QFile::remove(place);
            QFile::rename(place + QStringLiteral(".saved"), place);
        }
    }

    void aSettingsChangeAnnouncementReloadsTheDecimalMark_data()
    {
        QTest::addColumn<uint>("message");
        QTest::newRow("WM_SETTINGCHANGE") << uint{WM_SETTINGCHANGE};
        QTest::newRow("TaskbarCreated") << RegisterWindowMessageA("TaskbarCreated");
    }

    void aSettingsChangeAnnouncementReloadsTheDecimalMark()
    {
        QFETCH(uint, message);
        wchar_t saved[8] = {};
        QVERIFY(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, 8) > 0);
        auto validate = [&](const char* concentration) {
            field("Edit21")->setText(QStringLiteral("2"));
            field("Edit22")->setText(QString::fromLatin1(concentration));
            field("Edit23")->setText(QStringLiteral("10"));
            Click(form2(), QStringLiteral("Button25"));
        };

        SetUserDecimalSymbol(QStringLiteral("."));
        Broadcast(message);
        validate("0.5");
        SetUserDecimalSymbol(QStringLiteral(","));
        Broadcast(message);
        validate("0,5");
        const char markAfterChange = DecimalMark();
        SetUserDecimalSymbol(QString::fromWCharArray(saved));
        Broadcast(message);

        QCOMPARE(markAfterChange, ',');
        QCOMPARE(field("Edit25")->text(), QStringLiteral("10,000"));
        const QStringList log = Lines(*Find<QPlainTextEdit>(form2(), QStringLiteral("aide"))).mid(54);
        QCOMPARE(log[6], QStringLiteral(" c =0.5mol/L"));
        QCOMPARE(log[21 + 6], QStringLiteral(" c =0,5mol/L"));
    }

    void theCalculatorStartsFromTheFirstPlaceThatHasIt_data()
    {
        QTest::addColumn<bool>("atFixedPlace");
        QTest::addColumn<bool>("inSystemDirectory");
        QTest::addColumn<QString>("started");
        QTest::newRow("both: the fixed place") << true << true << fixedPlace;
        QTest::newRow("the system directory alone") << false << true << systemPlace;
        QTest::newRow("neither: nothing happens") << false << false << QString();
    }

    void theCalculatorStartsFromTheFirstPlaceThatHasIt()
    {
        QFETCH(bool, atFixedPlace);
        QFETCH(bool, inSystemDirectory);
        QFETCH(QString, started);
        QFile::remove(startsLog());
        for (const auto& [wanted, place] : {std::pair{atFixedPlace, fixedPlace}, std::pair{inSystemDirectory, systemPlace}}) {
            QFile::remove(place);
            if (wanted)
                QVERIFY(QFile::copy(standIn(), place));
        }

        Click(form2(), QStringLiteral("Button52"));

        if (started.isEmpty()) {
            QTest::qWait(1500);
            QCOMPARE(starts(), QStringList{});
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(starts().size(), 1, 15000);
            QCOMPARE(QDir::fromNativeSeparators(starts().constFirst()).toLower(), started.toLower());
        }
    }

    void theResultFieldKeepsOnlyWhatTheOemCharacterSetHas()
    {
        QString typed;
        boxes->whenShown(program->form1, [&] {
            auto* result = Find<QLineEdit>(program->form1, QStringLiteral("Edit9"));
            result->clear();
            // Typed as a keyboard would send them (QTest types ASCII only).
            for (const QChar character : QStringLiteral("é€7"))
                QTest::sendKeyEvent(QTest::Press, result, Qt::Key_unknown, QString(character), Qt::NoModifier);
            typed = result->text();
            program->form1->close();
        });
        Click(form2(), QStringLiteral("Button21"));

        // What is typed keeps "é" and "7", which the OEM set has, and loses
        // the euro sign.
        QCOMPARE(typed.size(), 3);
        QCOMPARE(typed[0], QChar(u'é'));
        QVERIFY(typed[1] != QChar(u'€'));
        QCOMPARE(typed[2], QChar(u'7'));
    }
};

} // namespace dosivane::test

int main(int argc, char** argv)
{
    dosivane::test::WindowsDesktopTest test;
    return dosivane::test::RunWindowTests(test, argc, argv);
}

#include "windows_desktop_test.moc"
