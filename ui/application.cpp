#include "ui/application.h"

#include "core/number_text.h"
#include "ui/desktop_system.h"

#include <QFont>
#include <QIcon>
#include <QProxyStyle>
#include <QTranslator>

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

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new ProgramStyle); // the application takes ownership
    SubstituteMissingDesignFonts();
    QIcon icon;
    for (const int size : {16, 32, 64, 128})
        icon.addFile(QStringLiteral(":/icons/dosivane-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    // Tooltips and context menus are windows of their own, which do not take
    // the font of the control they belong to: they get the windows' font
    // family, at their usual size.
    for (const char* kind : {"QTipLabel", "QMenu"}) {
        QFont font = QApplication::font(kind);
        font.setFamilies({QString::fromLatin1(DesignFontFamily)});
        font.setStyleHint(QFont::SansSerif);
        setFont(font, kind);
    }
    // The toolkit's own texts (the edit fields' context menu, for one) in
    // French like the rest of the program, whatever the user's language.
    auto* toolkitTexts = new QTranslator(this);
    if (toolkitTexts->load(QStringLiteral(":/translations/qtbase_fr.qm")))
        installTranslator(toolkitTexts);
    ReloadDecimalMarkOnSettingsChange(*this);
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        LoadDecimalMark();
    return QApplication::event(event);
}

} // namespace dosivane
