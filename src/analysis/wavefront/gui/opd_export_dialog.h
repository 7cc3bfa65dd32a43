// "Export to ABERRATOR": the modal window that writes the full-field
// wavefront of the design as an ".OPD" file, opened from the wavefront map.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QProgressBar;
class QRadioButton;

namespace voran {

class LensDataSheet;

class FrmExportAberrator : public QDialog {
    Q_OBJECT
public:
    // `slot` and `actualBflText` are the wavefront map's wavelength and
    // "Actual B.F.L." box as they stand.
    FrmExportAberrator(LensDataSheet& sheet, int slot, QString actualBflText,
                       QWidget* parent = nullptr);

    // "Create an .OPD file": samples, asks for the file, writes it in full
    // and closes. A failure shows "ERROR!" and leaves no file behind; a
    // cancelled file dialog writes nothing. The window stays open after
    // either.
    void Command1_Click();
    void Command2_Click(); // "Cancel"
    int half() const;      // N of the chosen grid

protected:
    void showEvent(QShowEvent* e) override;

private:
    LensDataSheet& sheet_;
    int slot_;
    QString actualBflText_;
    std::array<QRadioButton*, 4> options_{};
    QProgressBar *ProgressBar1_, *ProgressBar2_;
};

} // namespace voran
