// The Newtonian pre-design window: four typed values, the diagonal's size
// and offset, and the commit of the telescope to the lens data.
#pragma once

#include <optional>

#include "wizards/common/gui/predesign_window.h"
#include "wizards/reflector/newtonian.h"

class QLabel;
class QPushButton;

namespace voran {

class Frmnewton : public PredesignWindow {
    Q_OBJECT
public:
    Frmnewton(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);

    // "NEWTON Calculation". A failure says "Data Input ERROR !", keeps
    // nothing of the failed inputs and disables the writer.
    void Command1_Click();
    // "O.K.  ANALYZE": commits the last solved design.
    void CommandOK_Click();

    const std::optional<NewtonianSolution>& solution() const { return solution_; }

private:
    void showResults(const NewtonianSolution* s);

    QLineEdit *Text1_, *Text2_, *Text3_, *Text4_;
    QLabel* results_[6]{};
    QPushButton *Command1_, *CommandOK_;
    std::optional<NewtonianSolution> solution_;
};

} // namespace voran
