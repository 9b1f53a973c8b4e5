#include "app/startup.h"

#include "core/number_text.h"
#include "ui/application.h"
#include "ui/boxes.h"
#include "ui/desktop_system.h"
#include "ui/form2.h"

#include <QtGlobal>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace dosivane {
namespace {

// Qt ends the process with abort() when it cannot start, for instance when no
// display can be opened. While this object lives, such a fatal message is
// reported as an "Application Error" (desktop_system.h) and ends the program
// with code 1; other messages go on to the handler installed before.
class StartupFailureHandler {
public:
    StartupFailureHandler() { previousHandler() = qInstallMessageHandler(&Handle); }
    ~StartupFailureHandler() { qInstallMessageHandler(previousHandler()); }
    StartupFailureHandler(const StartupFailureHandler&) = delete;
    StartupFailureHandler& operator=(const StartupFailureHandler&) = delete;

private:
    static QtMessageHandler& previousHandler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtFatalMsg) {
            ReportStartupFailureWithoutToolkit(message);
            std::_Exit(EXIT_FAILURE);
        }
        if (previousHandler() != nullptr)
            previousHandler()(type, context, message);
    }
};

// The kind of a failure: its type name, readable where the compiler allows.
QString KindOf(const std::exception& failure)
{
    const char* name = typeid(failure).name();
#if defined(__GNUG__)
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    if (status == 0)
        return QString::fromUtf8(demangled.get());
#endif
    return QString::fromUtf8(name);
}

// The toolkit's box when the application object exists, the system's means
// otherwise.
void ReportStartupFailure(const std::exception& failure, bool canShowBox)
{
    const QString text =
        QStringLiteral("Exception %1: %2").arg(KindOf(failure), QString::fromUtf8(failure.what()));
    if (canShowBox)
        ShowStartupFailureBox(text);
    else
        ReportStartupFailureWithoutToolkit(text);
}

} // namespace

int RunDosivane(int& argc, char** argv)
{
    std::unique_ptr<Application> application;
    std::unique_ptr<TForm2> form2;
    try {
        const StartupFailureHandler reportPlatformFailure;
        // 1. The decimal mark comes from the regional settings before anything
        // else; then the application object: icon, tooltips, settings changes.
        LoadDecimalMark();
        application = std::make_unique<Application>(argc, argv);
        // 2. The element table is constant data, complete before anything reads it.
        // 3. The title, which also names the windows' class "Dosivane"; the
        // desktop entry the task bar takes the program's name and icon from.
        QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
        QGuiApplication::setDesktopFileName(QStringLiteral("fr.dosivane.Dosivane"));
        // 4 and 5. The main window, which creates the molar-mass window, hidden.
        form2 = std::make_unique<TForm2>();
        // 6. The main window is shown as the event loop starts.
        form2->show();
    } catch (const std::exception& failure) {
        ReportStartupFailure(failure, application != nullptr);
        return EXIT_FAILURE;
    }
    // 6. Events are dispatched until the main window is closed. 7. Then the
    // windows are destroyed before the application object (reverse order of
    // declaration), and the program ends.
    return QApplication::exec();
}

} // namespace dosivane
