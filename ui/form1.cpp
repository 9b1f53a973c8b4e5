#include "ui/form1.h"

#include "core/molar_mass.h"
#include "ui/boxes.h"
#include "ui/calculator_launcher.h"
#include "ui/control_fonts.h"
#include "ui/core_text.h"
#include "ui/credits.h"
#include "ui/desktop_system.h"
#include "ui/failure_guard.h"
#include "ui/memo_lines.h"
#include "ui/window_placement.h"

#include <QEventLoop>
#include <QHideEvent>

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <variant>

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
{
    ui.setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    PlaceAtScreenCentreMaximized(*this, DesignedOuterSize);
    ConvertTypedTextThroughOem(*ui.Edit9);
    if (RightToLeftLanguagesSupported())
        ReadRightToLeft();

    ConnectClick(ui.Button1, this, &TForm1::Button1Click);
    ConnectClick(ui.Button2, this, &TForm1::Button2Click);
    ConnectClick(ui.Button3, this, &TForm1::Button3Click);
    ConnectClick(ui.Button4, this, &TForm1::Button4Click);
    ConnectClick(ui.Button53, this, &TForm1::Button53Click);
}

void TForm1::ShowModal()
{
    show();
    if (!NestedEventLoopsSupported())
        return;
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
    ui.Edit3->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
}

void TForm1::Button1Click()
{
    const MolarMassReset reset = ResetMolarMassCalculation();
    ui.Memo1->clear();
    for (const std::string& line : reset.openingLines)
        AppendMemoLine(*ui.Memo1, line);
    const std::array<QLineEdit*, SlotCount> symbolFields = {ui.Edit1, ui.Edit3, ui.Edit5, ui.Edit7, ui.Edit10};
    for (std::size_t slot = 0; slot < symbolFields.size(); ++slot)
        symbolFields[slot]->setText(ToQString(reset.texts.symbols[slot]));
    ui.Edit2->setText(ToQString(reset.texts.counts[0]));
    ui.Edit4->setText(ToQString(reset.texts.counts[1]));
    ui.Edit6->setText(ToQString(reset.texts.counts[2]));
    ui.Edit8->setText(ToQString(reset.texts.counts[3]));
    ui.Edit9->setText(ToQString(reset.resultText));
    ui.Edit11->setText(ToQString(reset.texts.counts[4]));
    ui.Edit12->setText(ToQString(reset.texts.multiplier));
}

void TForm1::Button2Click()
{
    FormulaTexts texts;
    texts.symbols = {TextOf(*ui.Edit1), TextOf(*ui.Edit3), TextOf(*ui.Edit5), TextOf(*ui.Edit7), TextOf(*ui.Edit10)};
    texts.counts = {TextOf(*ui.Edit2), TextOf(*ui.Edit4), TextOf(*ui.Edit6), TextOf(*ui.Edit8), TextOf(*ui.Edit11)};
    texts.multiplier = TextOf(*ui.Edit12);

    // A rejected count ends the handler here, before anything is shown.
    const MolarMassOutcome outcome = CalculateMolarMass(texts);

    for (const PartialEntry& entry : outcome.partialEntries) {
        // Appending a line belongs to its match's guarded unit: a failure
        // there is reported like a failed match, and the next entry follows.
        bool appended = false;
        if (const auto* line = std::get_if<std::string>(&entry)) {
            try {
                AppendMemoLine(*ui.Memo1, *line);
                appended = true;
            } catch (const std::exception&) {
            }
        }
        if (!appended)
            ShowPlainMessage(ToQString(FailureNotice));
    }
    ui.Edit9->setText(ToQString(outcome.totalText));
    for (const std::string& line : outcome.closingLines)
        AppendMemoLine(*ui.Memo1, line);
}

void TForm1::Button3Click()
{
    ShowPlainMessage(AuthorCredit());
    close();
}

void TForm1::Button4Click()
{
    ShowPlainMessage(AboutText());
}

void TForm1::Button53Click()
{
    LaunchCalculator();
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
    const QRect geometry = ui.Edit3->geometry();
    ui.Edit3->resize(std::max(0, width() - Edit3RightMargin - geometry.left()), geometry.height());
}

void TForm1::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimized window gets a spontaneous hide event; only closing ends the modal display.
    if (modalLoop_ != nullptr && !event->spontaneous())
        modalLoop_->quit();
}

} // namespace dosivane
