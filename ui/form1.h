// TForm1, the molar-mass calculator window. The pupil writes a formula of at
// most five element symbols with their counts, the last two forming a group
// repeated by a multiplier, and gets the molar mass with the detail of the
// calculation. Shown only modally from the main window; closing it only hides
// it, so its fields and memo keep their contents between openings.
#pragma once

#include "core/molar_mass_view.h"

#include <QWidget>

#include <memory>
#include <string>

class QEventLoop;

namespace Ui {
class TForm1;
}

namespace dosivane {

class Announcer;

class TForm1 : public QWidget, public MolarMassView {
    Q_OBJECT

public:
    // Created hidden, as a window owned by `owner` (the main window), which
    // destroys it; shown, it is transient for the owner's window.
    explicit TForm1(QWidget* owner);
    ~TForm1() override;

    // Shows the window modally and returns once it is closed (or the
    // application quits): every other window of the program is disabled
    // meanwhile. The first showing is centred and maximized; later ones show
    // it as it was when hidden.
    void ShowModal();

    // The window's right-to-left reading order, applied at creation where the
    // system supports right-to-left languages.
    void ReadRightToLeft();

    void Button1Click();  // "commencer un calcul de masse molaire"
    void Button2Click();  // "VALIDER"
    void Button3Click();  // "Quitter"
    void Button4Click();  // "à propos"
    void Button53Click(); // the system calculator

    FormulaTexts Formula() override;
    void ShowFormula(const FormulaTexts& texts) override;
    void ShowTotal(const std::string& text) override;
    void AppendLogLine(const std::string& line) override;
    void ClearLog() override;
    void ShowFailureNotice() override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Ui::TForm1> ui; // the widgets made from the window's layout
    QEventLoop* modalLoop_ = nullptr;
    Announcer* announcer_; // owned as a child
};

} // namespace dosivane
