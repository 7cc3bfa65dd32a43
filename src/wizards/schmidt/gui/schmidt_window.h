// The Schmidt camera pre-design window: the typed camera and plate, the
// plate's glass, the layout and the corrector, and the commit of the camera
// to the lens data.
#pragma once

#include <optional>

#include "wizards/common/gui/corrector_window.h"
#include "wizards/schmidt/schmidt_camera.h"

namespace voran {

class FrmSchmidt : public CorrectorWindow {
    Q_OBJECT
public:
    FrmSchmidt(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);

    // "SCHMIDT Calculation". A refused index or zone is said and changes
    // nothing; a failure says "Data input ERROR ! ", keeps nothing of the
    // failed inputs and disables the writer.
    void Command1_Click();
    // "O.K. ANALYZE": commits the last solved camera.
    void CommandOK_Click();

    const std::optional<SchmidtCameraSolution>& solution() const { return solution_; }

private:
    QLineEdit *Text1_, *Text2_, *Text3_, *Text4_, *Text5_;
    std::optional<SchmidtCameraSolution> solution_;
};

} // namespace voran
