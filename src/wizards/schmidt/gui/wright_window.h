// The Wright camera pre-design window: the typed camera, plate distance and
// plate, the plate's glass, the layout, the mirror's conic and the reference
// corrector power, and the commit at the power typed in "Actual".
#pragma once

#include <optional>

#include "wizards/common/gui/corrector_window.h"
#include "wizards/schmidt/wright_camera.h"

namespace voran {

class FrmWright : public CorrectorWindow {
    Q_OBJECT
public:
    FrmWright(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);

    // "WRIGHT Calculation": also writes the reference power into "Actual".
    // A refused index or zone is said and changes nothing; a failure says
    // "Input data ERROR !", keeps nothing and disables the writer.
    void Command1_Click();
    // "O.K. ANALYZE": commits the last solved camera at the "Actual" power;
    // a power of 0 is refused and nothing is written.
    void CommandOK_Click();

    const std::optional<WrightCameraSolution>& solution() const { return solution_; }

private:
    QLineEdit *Text1_, *Text2_, *Text3_, *Text4_, *Text5_, *Text7_, *Text8_;
    std::optional<WrightCameraSolution> solution_;
};

} // namespace voran
