// The frame of the wavefront windows (map, OPD fans, interferogram, Zernike,
// Ronchigram), written once: the wavelength options, the reference and
// actual back focus and the image-surface radius, the design-name label, the
// on-axis wavefront AutoFocus and a status line, over the analysis window's
// frame (print on white, save, help, closing and resizing). Each window
// places these controls and adds its own analysis.
#pragma once

#include <QString>
#include <array>
#include <exception>
#include <initializer_list>
#include <utility>
#include <vector>

#include "analysis/gui/analysis_window.h"
#include "common/errors.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace voran {

class LensDataSheet;

// "<what> not computed: <cause>", the note of a run that failed.
QString NotComputedText(const QString& what, const std::exception& e);

struct WavefrontFrame {
    AnalysisFrame frame;
    int widthTwips = 11900, heightTwips = 8060;
    bool options = true; // "W.Length Sel." with Option1..6, Label9..14
    QString refBflCaption = QStringLiteral("Refer. B.F.L");
    const char* designLabel = "Label15";    // nullptr: no design-name label
    const char* autoFocusName = "Command1"; // nullptr: no AutoFocus button
    QString autoFocusCaption;
    bool autoFocusSlotOne = false; // focus at slot 1 whatever option is chosen
};

class WavefrontWindow : public AnalysisWindow {
    Q_OBJECT
public:
    WavefrontWindow(LensDataSheet& sheet, const QString& objectName, const QString& caption,
                    const WavefrontFrame& frame, QWidget* parent = nullptr);

    WavelengthOptions* wavelengths() const { return options_; }
    QLineEdit* actualBflBox() const { return Text1_; }
    QLineEdit* curvRadiusBox() const { return Text2_; }
    QLabel* referenceBflLabel() const { return Label4_; }
    QLabel* designNameLabel() const { return designName_; }
    QPushButton* autoFocusButton() const { return autoFocus_; }
    // The cause of the last failure; after a success empty, or the note of
    // a figure formed on a finer grid than the chosen one.
    QLabel* statusLine() const { return status_; }

    // The AutoFocus button: the best on-axis RMS wavefront focus written as
    // ReferenceBfl + shift with 4 decimals, then the window's update. A
    // failure keeps the box and says why in the status line.
    void AutoFocus_Click();

protected:
    // The window's own update command, which the AutoFocus runs after it.
    virtual void runUpdate() = 0;
    // Labels and boxes from the design; an actual BFL that reads 0 becomes
    // the reference BFL.
    void Form_Activate() override;

    LensDataSheet& sheet() const { return sheet_; }
    const Design& design() const;
    int slot() const;
    double actualBfl() const;
    double curvRadius() const;
    void showStatus(const QString& cause);
    void clearStatus();
    // After clearStatus: a figure formed on `formedRows` where the chosen
    // grid has `chosenRows` says so in the status line (FinerGridNote, the
    // grids named by setGridChoices); one formed on the chosen grid says
    // nothing.
    void showGridUsed(int chosenRows, int formedRows, double shareKept = 1,
                      const std::string& subject = "this image");
    // The same for figures formed on `formedRows`, one each.
    void showGridsUsed(int chosenRows, const std::vector<int>& formedRows);
    // A run failed: the `progress` widgets are hidden, the status line says
    // "<what> not computed: <cause>" and, with FailureBox::Error, an "ERROR!"
    // box follows. A pupil grid too coarse for its image is said instead in
    // the status line and the box, its grids named by setGridChoices. What
    // the window keeps or clears is its own choice.
    enum class FailureBox { None, Error };
    void showNotComputed(const QString& what, const std::exception& e,
                         std::initializer_list<QWidget*> progress = {},
                         FailureBox box = FailureBox::None);
    // The grids the window names in that case, in ascending rows: those it
    // offers, or its own and the finer ones its figures may come from.
    void setGridChoices(std::vector<PupilGridChoice> choices) { grids_ = std::move(choices); }
    // Caption labels of the frame's boxes, for the window to place.
    QLabel* refBflCaption() const { return refCaption_; }
    QLabel* actualBflCaption() const { return actualCaption_; }
    QLabel* curvRadiusCaption() const { return curvCaption_; }
    // The grid-size choice: Option7..Option10 captioned `texts`, one group,
    // in the frame "Frame2" titled `title` at (x, y, w, h) twips of the body;
    // `checked` is chosen at opening.
    std::array<QRadioButton*, 4> makeGridOptions(const QString& title,
                                                 const std::array<const char*, 4>& texts, double x,
                                                 double y, double w, double h, int checked);

private:
    LensDataSheet& sheet_;
    WavefrontFrame spec_;
    WavelengthOptions* options_ = nullptr;
    QLabel *Label4_, *refCaption_, *actualCaption_, *curvCaption_;
    QLineEdit *Text1_, *Text2_;
    QLabel* designName_ = nullptr;
    QPushButton* autoFocus_ = nullptr;
    QLabel* status_;
    std::vector<PupilGridChoice> grids_;
};

} // namespace voran
