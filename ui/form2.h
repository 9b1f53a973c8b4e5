// TForm2, the solution-preparation window and the program's main window: the
// pupil types V, c and M and gets the mass of solute to weigh, with the detail
// of the calculation in the memo `aide`, which starts out holding a help text.
// The window is the SolutionView of the calculation; it owns the
// calculation's state and the molar-mass window.
#pragma once

#include "core/solution.h"

#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

namespace Ui {
class TForm2;
}

namespace dosivane {

class Announcer;
class TForm1;

class TForm2 : public QWidget, public SolutionView {
    Q_OBJECT

public:
    // Builds the window from its layout, then creates the molar-mass window,
    // hidden. Neither is shown yet.
    TForm2();
    ~TForm2() override;

    void Button22Click(); // "quitter"
    void Button21Click(); // opens the molar-mass window
    void mazero();        // the new-solution reset
    void verif(std::string_view text);
    void Button31Click(); // "préparation d'une nouvelle solution"
    void Button52Click(); // the system calculator
    void Button25Click(); // " valider les données"

    std::string InputText(Quantity quantity) override;
    void ShowCheckMessage(CheckOutcome outcome) override;
    void ShowMass(const std::string& scientificText, const std::string& decimalText) override;
    void AppendLogLine(const std::string& line) override;
    void ClearInputsAndResults() override;
    void ClearLog() override;

private:
    std::unique_ptr<Ui::TForm2> ui; // the widgets made from the window's layout
    SolutionState state_;
    TForm1* form1_; // owned as a child window
    Announcer* announcer_; // owned as a child
};

} // namespace dosivane
