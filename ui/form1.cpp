#include "ui/form1.h"
#include "ui_form1.h"

#include "core/credits.h"
#include "core/molar_mass_view.h"
#include "ui/announcer.h"
#include "ui/boxes.h"
#include "ui/calculator_launcher.h"
#include "ui/control_fonts.h"
#include "ui/core_text.h"
#include "ui/desktop_system.h"
#include "ui/enter_key.h"
#include "ui/failure_guard.h"
#include "ui/memo_lines.h"
#include "ui/window_placement.h"

#include <QEventLoop>
#include <QHideEvent>

#include <algorithm>
#include <array>
#include <string>

namespace dosivane {
namespace {

constexpr QSize DesignedOuterSize(727, 612);
// Edit3 keeps this distance between its right edge and the window's right edge.
constexpr int Edit3RightMargin = 518;

} // namespace

// Qt makes only dialog-type windows transient for their parent's window, which
// keeps them out of the task bar; so the window is of dialog type, with the
// frame of an ordinary window: window menu, minimize, maximize and close.
TForm1::TForm1(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    PlaceAtScreenCentreMaximized(*this, DesignedOuterSize);
    ConvertTypedTextThroughOem(*ui->Edit9);
    PressFocusedButtonOnEnter(*this);
    announcer_ = new Announcer(*this);
    if (RightToLeftLanguagesSupported())
        ReadRightToLeft();

    ConnectClick(ui->Button1, this, &TForm1::Button1Click);
    ConnectClick(ui->Button2, this, &TForm1::Button2Click);
    ConnectClick(ui->Button3, this, &TForm1::Button3Click);
    ConnectClick(ui->Button4, this, &TForm1::Button4Click);
    ConnectClick(ui->Button53, this, &TForm1::Button53Click);
}

void TForm1::ShowModal()
{
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    hide(); // when the application quits while the window is shown
}

void TForm1::ReadRightToLeft()
{
    // The controls keep their places; their texts read, align and scroll from
    // the right.
    setLayoutDirection(Qt::RightToLeft);
    // Edit3 reads its text right to left but keeps it on its left side.
    ui->Edit3->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
}

void TForm1::Button1Click()
{
    ResetMolarMass(*this);
}

void TForm1::Button2Click()
{
    ValidateMolarMass(*this);
    announcer_->Announce(QStringLiteral("masse molaire, %1 grammes par mole").arg(ui->Edit9->text()));
}

void TForm1::Button3Click()
{
    ShowPlainMessage(ToQString(AuthorCredit()));
    close();
}

void TForm1::Button4Click()
{
    ShowPlainMessage(ToQString(AboutText("Qt " QT_VERSION_STR " (The Qt Company)")));
}

void TForm1::Button53Click()
{
    LaunchCalculator();
}

FormulaTexts TForm1::Formula()
{
    FormulaTexts texts;
    texts.symbols = {TextOf(*ui->Edit1), TextOf(*ui->Edit3), TextOf(*ui->Edit5), TextOf(*ui->Edit7), TextOf(*ui->Edit10)};
    texts.counts = {TextOf(*ui->Edit2), TextOf(*ui->Edit4), TextOf(*ui->Edit6), TextOf(*ui->Edit8), TextOf(*ui->Edit11)};
    texts.multiplier = TextOf(*ui->Edit12);
    return texts;
}

void TForm1::ShowFormula(const FormulaTexts& texts)
{
    const std::array<QLineEdit*, SlotCount> symbolFields = {ui->Edit1, ui->Edit3, ui->Edit5, ui->Edit7, ui->Edit10};
    const std::array<QLineEdit*, SlotCount> countFields = {ui->Edit2, ui->Edit4, ui->Edit6, ui->Edit8, ui->Edit11};
    for (std::size_t slot = 0; slot < SlotCount; ++slot)
        symbolFields[slot]->setText(ToQString(texts.symbols[slot]));
    for (std::size_t slot = 0; slot < SlotCount; ++slot)
        countFields[slot]->setText(ToQString(texts.counts[slot]));
    ui->Edit12->setText(ToQString(texts.multiplier));
}

void TForm1::ShowTotal(const std::string& text)
{
    ui->Edit9->setText(ToQString(text));
}

void TForm1::AppendLogLine(const std::string& line)
{
    AppendMemoLine(*ui->Memo1, line);
}

void TForm1::ClearLog()
{
    ui->Memo1->clear();
}

void TForm1::ShowFailureNotice()
{
    ShowPlainMessage(ToQString(FailureNotice));
}

bool TForm1::event(QEvent* event)
{
    // The window is created hidden at start-up; its controls get their font
    // sizes only when it is polished, just before it is first shown, so that
    // start-up does not lay out texts in large fonts that are not on screen.
    if (event->type() == QEvent::Polish)
        ApplyFontPixelSizes(*this);
    return QWidget::event(event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Edit3 is anchored left, top and right: it widens with the window.
    const QRect geometry = ui->Edit3->geometry();
    ui->Edit3->resize(std::max(0, width() - Edit3RightMargin - geometry.left()), geometry.height());
}

void TForm1::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimized window gets a spontaneous hide event; only closing ends the modal display.
    if (modalLoop_ != nullptr && !event->spontaneous())
        modalLoop_->quit();
}

TForm1::~TForm1() = default;

} // namespace dosivane
