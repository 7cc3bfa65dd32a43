// The two-mirror pre-design windows (Cassegrain family, Gregorian,
// Schwarzschild-Couder): typed values, one calculation, the layout and conic
// constants shown, and one writer per form. They differ only in their table
// of boxes, labels and writers, so one window class serves all three.
#pragma once

#include <optional>
#include <vector>

#include "wizards/common/gui/predesign_window.h"
#include "wizards/reflector/two_mirror.h"

class QLabel;
class QPushButton;

namespace voran {

struct TwoMirrorWindowSpec;

class TwoMirrorWindow : public PredesignWindow {
    Q_OBJECT
public:
    // The calculation. A failure says "Data Input ERROR! ", changes no label
    // and keeps the last complete solution, but disables the writers until
    // the next success: they never commit values that no longer match the
    // boxes. A light-shield failure comes after the solution is complete: the
    // solution is shown and kept, the shields are blanked, the writers stay
    // as they were.
    void RunTwoMirrorCalculation();
    // Commits the last solution in `form`.
    void WriteTwoMirror(TwoMirrorForm form);

    const std::optional<TwoMirrorSolution>& solution() const { return solution_; }

protected:
    TwoMirrorWindow(const TwoMirrorWindowSpec& spec, CommandRegistry& app, LensDataSheet& sheet,
                    QWidget* parent);

private:
    void showSolution(const TwoMirrorSolution& s);
    void enableWriters(bool on);

    const TwoMirrorWindowSpec& spec_;
    PredesignBoxes reads_; // the boxes, in the order of the table
    std::vector<QLabel*> results_, conics_;
    std::vector<QPushButton*> writers_;
    std::optional<TwoMirrorSolution> solution_;
};

class Frmcassegrain : public TwoMirrorWindow {
    Q_OBJECT
public:
    Frmcassegrain(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
    // "Two-Mirror Calculation"
    void Command1_Click() { RunTwoMirrorCalculation(); }
    void CommandCass_Click() { WriteTwoMirror(TwoMirrorForm::Classical); }
    void CommandDall_Click() { WriteTwoMirror(TwoMirrorForm::DallKirkham); }
    void CommandRitchey_Click() { WriteTwoMirror(TwoMirrorForm::RitcheyChretien); }
    void CommandPress_Click() { WriteTwoMirror(TwoMirrorForm::PressmannCamichel); }
};

class Frmgregory : public TwoMirrorWindow {
    Q_OBJECT
public:
    Frmgregory(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
    // "GREGORY Calculation"
    void Command1_Click() { RunTwoMirrorCalculation(); }
    void CommandClassic_Click() { WriteTwoMirror(TwoMirrorForm::Classical); }
    void CommandAplan_Click() { WriteTwoMirror(TwoMirrorForm::RitcheyChretien); }
    void CommandPrimsfer_Click() { WriteTwoMirror(TwoMirrorForm::PressmannCamichel); }
    void CommandSecsfer_Click() { WriteTwoMirror(TwoMirrorForm::DallKirkham); }
};

class FrmCouder : public TwoMirrorWindow {
    Q_OBJECT
public:
    FrmCouder(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
    // "COUDER Calculation"
    void Command1_Click() { RunTwoMirrorCalculation(); }
    // "O.K.  ANALYZE": the anastigmatic pair.
    void CommandCouderanast_Click() { WriteTwoMirror(TwoMirrorForm::RitcheyChretien); }
};

} // namespace voran
