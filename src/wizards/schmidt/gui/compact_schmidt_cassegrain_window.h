// The compact Schmidt-Cassegrain pre-design window with aspheric mirrors: the
// typed pair, then the plate and its glass, three plate powers with the
// mirror conics of each, and one writer per design at the power typed in its
// column.
#pragma once

#include <array>
#include <optional>

#include "wizards/common/gui/corrector_window.h"
#include "wizards/schmidt/schmidt_cassegrain.h"

namespace voran {

class FrmSchCass : public CorrectorWindow {
    Q_OBJECT
public:
    FrmSchCass(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);

    // "Cassegrain Calculation": the pair. A success enables the plate's
    // step and, the plate solved before no longer fitting, empties the
    // plate's table and disables the writers until the plate's step runs
    // again. A failure says "Data Input ERROR! ", keeps nothing of either
    // step and disables both.
    void Command1Cass_Click() { RunCompactMirrors(); }
    // "Corrector Calculation": the plate and the three designs for the last
    // pair. A refused zone or index is said and changes nothing; a failure
    // says "ERROR! ", keeps no plate and disables the writers.
    void Command4Corr_Click() { RunCompactPlate(); }
    void CommandOKAsfPrim_Click() { WriteCompact(CompactDesign::AsphericPrimary); }
    void CommandOKAsfSec_Click() { WriteCompact(CompactDesign::AsphericSecondary); }
    void CommandBothAsf_Click() { WriteCompact(CompactDesign::BothAspheric); }

    void RunCompactMirrors();
    void RunCompactPlate();
    // Commits `design` at the power typed in its column (its reference
    // products when it reads 0).
    void WriteCompact(CompactDesign design);

    const std::optional<TwoMirrorSolution>& pair() const { return pair_; }
    const std::optional<CompactPlateSolution>& plate() const { return plate_; }

private:
    void forgetPlate();

    std::array<QLineEdit*, 5> mirrorBoxes_{};
    QLineEdit *Text6_, *Text7_, *Text8_;
    QPushButton* Command4Corr_;
    std::vector<QLabel*> mirrorResults_;
    // One column of the plate's table per design, by CompactDesign.
    struct Column {
        QLabel *radius, *a4, *a6, *power, *primary, *secondary;
        QLineEdit* actual;
    };
    std::array<Column, 3> columns_{};
    std::array<QPushButton*, 3> writers_{};
    std::optional<TwoMirrorSolution> pair_;
    std::optional<CompactPlateSolution> plate_;
};

} // namespace voran
