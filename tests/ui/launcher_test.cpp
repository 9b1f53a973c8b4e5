// The two calculator buttons, with fake calculators on PATH that record
// their start.
#include "ui_test_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace dosivane::test {

class LauncherTest : public WindowTest {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> path; // the only directory on PATH
    QByteArray savedPath;

    // An executable `name` on PATH that appends its name to starts.log.
    void installFakeCalculator(const QString& name)
    {
        QFile script(path->filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho %1 >> '%2'\n").arg(name, log()).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QString log() const { return path->filePath(QStringLiteral("starts.log")); }

    QStringList starts() const { return FileLines(log()); }

private slots:
    void init()
    {
        path = std::make_unique<QTemporaryDir>();
        QVERIFY(path->isValid());
        // Only the fakes are found: no real calculator starts during the tests.
        savedPath = qgetenv("PATH");
        qputenv("PATH", path->path().toLocal8Bit());
        WindowTest::init();
    }

    void cleanup()
    {
        WindowTest::cleanup();
        qputenv("PATH", savedPath);
        path.reset();
    }

    void everyClickStartsTheFirstCalculatorFound()
    {
        installFakeCalculator(QStringLiteral("kcalc"));
        installFakeCalculator(QStringLiteral("xcalc"));

        Click(program->form2.get(), QStringLiteral("Button52"));
        Click(program->form2.get(), QStringLiteral("Button52"));
        bool stillModal = false;
        boxes->whenShown(program->form1, [&] {
            Click(program->form1, QStringLiteral("Button53"));
            stillModal = QApplication::activeModalWidget() == program->form1;
            program->form1->close();
        });
        Click(program->form2.get(), QStringLiteral("Button21"));

        QTRY_COMPARE(starts(), (QStringList{QStringLiteral("kcalc"), QStringLiteral("kcalc"), QStringLiteral("kcalc")}));
        QVERIFY(stillModal);
    }

    void withoutACalculatorAClickShowsNothing()
    {
        // No box, no failure: cleanup() finds no box answered.
        Click(program->form2.get(), QStringLiteral("Button52"));
    }
};

} // namespace dosivane::test

int main(int argc, char** argv)
{
    dosivane::test::LauncherTest test;
    return dosivane::test::RunWindowTests(test, argc, argv);
}

#include "launcher_test.moc"
