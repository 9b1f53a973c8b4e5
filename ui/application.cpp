#include "ui/application.h"

#include "core/number_text.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QTranslator>

#ifdef _WIN32
#include <QAbstractNativeEventFilter>
#include <windows.h>
#endif

namespace dosivane {
namespace {

// The platform's style with two of the program's own settings: tooltips
// appear after the pointer has rested 500 ms on a control (each control that
// has one hides it after 2500 ms, its toolTipDuration), and the button of a
// message box is centred below its text.
class ProgramStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        switch (hint) {
        case SH_ToolTip_WakeUpDelay:
            return 500;
        case SH_MessageBox_CenterButtons:
            return 1;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

#ifdef _WIN32
// Windows announces a change of the regional settings with WM_SETTINGCHANGE,
// and a restarted shell with "TaskbarCreated"; both reload the decimal mark
// before anything else handles them.
class SettingsChangeFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType == "windows_generic_MSG") {
            const UINT id = static_cast<const MSG*>(message)->message;
            if (id == WM_SETTINGCHANGE || (taskbarCreated_ != 0 && id == taskbarCreated_))
                LoadDecimalMark();
        }
        return false;
    }

private:
    const UINT taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
};
#endif

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new ProgramStyle); // the application takes ownership
    QIcon icon;
    for (const int size : {16, 32, 64, 128})
        icon.addFile(QStringLiteral(":/icons/dosivane-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    // Tooltips and context menus are windows of their own, which do not take
    // the font of the control they belong to: they get the windows' font
    // family, at their usual size.
    for (const char* kind : {"QTipLabel", "QMenu"}) {
        QFont font = QApplication::font(kind);
        font.setFamilies({QStringLiteral("Liberation Sans")});
        setFont(font, kind);
    }
    // The toolkit's own texts (the edit fields' context menu, for one) in
    // French like the rest of the program, whatever the user's language.
    auto* toolkitTexts = new QTranslator(this);
    if (toolkitTexts->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(toolkitTexts);
#ifdef _WIN32
    static SettingsChangeFilter settingsChangeFilter;
    installNativeEventFilter(&settingsChangeFilter);
#endif
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        LoadDecimalMark();
    return QApplication::event(event);
}

} // namespace dosivane
