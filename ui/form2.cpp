/*
 * Drives the main window: button clicks, connected through the failure guard, start the core's
 * reset and validation, the calculator or the molar-mass window. The core functions receive state_
 * and the window itself, whose other methods supply input texts and show messages, the mass and
 * the log lines. The molar-mass window is created once, with this one, and reused at each opening.
 */
#include "ui/form2.h"
#include "ui_form2.h"

#include "core/credits.h"
#include "ui/announcer.h"
#include "ui/boxes.h"
#include "ui/calculator_launcher.h"
#include "ui/control_fonts.h"
#include "ui/core_text.h"
#include "ui/enter_key.h"
#include "ui/failure_guard.h"
#include "ui/form1.h"
#include "ui/group_box_role.h"
#include "ui/memo_lines.h"
#include "ui/window_placement.h"

namespace dosivane {
namespace {

constexpr QSize DesignedOuterSize(739, 612);

} // namespace

TForm2::TForm2()
    : ui(std::make_unique<Ui::TForm2>())
{
    PresentGroupBoxesAsSections();
    ui->setupUi(this);
    ApplyFontPixelSizes(*this);
    PlaceAtScreenCentreMaximized(*this, DesignedOuterSize);
    // A child of this window, which destroys it; from here on findChildren on this window also
    // returns its controls.
    form1_ = new TForm1(this);
    PressFocusedButtonOnEnter(*this);
    announcer_ = new Announcer(*this);

    ConnectClick(ui->Button22, this, &TForm2::Button22Click);
    ConnectClick(ui->Button21, this, &TForm2::Button21Click);
    ConnectClick(ui->Button31, this, &TForm2::Button31Click);
    ConnectClick(ui->Button52, this, &TForm2::Button52Click);
    ConnectClick(ui->Button25, this, &TForm2::Button25Click);
}

void TForm2::Button22Click()
{
    // The box returns only once dismissed, so both windows stay open behind it until then.
    ShowPlainMessage(ToQString(AuthorCredit()));
    form1_->close();
    close(); // the main window: closing it ends the program
}

void TForm2::Button21Click()
{
    form1_->ShowModal();
}

void TForm2::mazero()
{
    ResetSolution(state_, *this);
}

void TForm2::verif(std::string_view text)
{
    // The qualification is needed: a plain verif would find this one-parameter member and not
    // compile.
    dosivane::verif(text, *this);
}

void TForm2::Button31Click()
{
    mazero();
}

void TForm2::Button52Click()
{
    LaunchCalculator();
}

void TForm2::Button25Click()
{
    // If this throws, the guard shows the error box and nothing is announced; otherwise the fields
    // are read after it has run.
    ValidateSolution(state_, *this);
    // The result is seven Tab presses away: said at once, the focus staying
    // on the button.
    announcer_->Announce(QStringLiteral("masse de soluté solide nécessaire, %1 grammes, ou %2 grammes")
                             .arg(ui->Edit24->text(), ui->Edit25->text()));
}

std::string TForm2::InputText(Quantity quantity)
{
    // Field numbers do not follow the case order: concentration is in Edit22, volume in Edit21.
    switch (quantity) {
    case Quantity::Concentration:
        return TextOf(*ui->Edit22);
    case Quantity::Volume:
        return TextOf(*ui->Edit21);
    case Quantity::MolarMass:
        return TextOf(*ui->Edit23);
    }
    // Reached only by a value that matches no case above.
    return {};
}

void TForm2::ShowCheckMessage(CheckOutcome outcome)
{
    switch (outcome) {
    case CheckOutcome::Empty:
        ShowPlainMessage(ToQString(EmptyInputMessage));
        break;
    case CheckOutcome::NotReal:
        ShowInformation(ToQString(NotRealInputMessage));
        break;
    case CheckOutcome::Valid:
        break;
    }
}

void TForm2::ShowMass(const std::string& scientificText, const std::string& decimalText)
{
    ui->Edit24->setText(ToQString(scientificText));
    ui->Edit25->setText(ToQString(decimalText));
}

void TForm2::AppendLogLine(const std::string& line)
{
    AppendMemoLine(*ui->aide, line);
}

void TForm2::ClearInputsAndResults()
{
    for (QLineEdit* field : {ui->Edit21, ui->Edit22, ui->Edit23, ui->Edit24, ui->Edit25})
        field->clear();
}

void TForm2::ClearLog()
{
    ui->aide->clear();
}

// Defined here because unique_ptr needs the complete Ui::TForm2, from ui_form2.h, to delete it.
TForm2::~TForm2() = default;

} // namespace dosivane
