// "Environmental Conditions": the temperature and pressure at which the
// design's data hold (current) and at which to analyse it (actual), and the
// expansion of the mirror material; "Store/Update" stores them and corrects
// the design (spectrum/environment.h).
#pragma once

#include "spectrum/gui/dialog_controls.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class LensDataSheet;

class FrmEnvCond : public dialog::CenteredDialog {
    Q_OBJECT
public:
    explicit FrmEnvCond(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Form_Load();
    void Command1_Click();

    // The mirrors in air counted at loading.
    int MirrorAirCount() const { return mirrorAirCount_; }

private:
    LensDataSheet& sheet_;
    int mirrorAirCount_ = 0;
    QLineEdit *Text1_, *Text2_, *Text3_, *Text4_, *Text6_;
    QLabel *Label1_, *Label2_, *Label7_, *Label8_, *Label9_, *LblNoExpansion_;
};

} // namespace voran
