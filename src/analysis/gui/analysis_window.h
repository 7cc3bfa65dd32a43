// The frame every analysis window shares: the child-window frame with the
// menu bar "&Exit", "&Print", "&Save as bmp file", "&Help", "&Windows", a
// light grey client area that prints on white. Plus the pieces most analysis
// windows carry: the wavelength check boxes, the rays-per-colour list and
// the geometric AutoFocus.
#pragma once

#include <QGroupBox>
#include <array>
#include <functional>
#include <optional>

#include "platform/child_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace voran {

struct Design;

// Where a window's frame differs from the common one.
struct AnalysisFrame {
    // A command of the window's own: before "&Exit", or between "&Help" and
    // the window list.
    struct Command {
        const char* name = nullptr; // objectName; none when nullptr
        QString caption;
        std::function<void()> run;
    };
    Command first, afterHelp;
    bool windowMenuSingular = false; // the list is `Window`, "&Window"
    bool printAsShown = false;       // printed without turning white
    bool silentPrintFailure = false; // a failing print says nothing
};

class AnalysisWindow : public ChildWindow {
    Q_OBJECT
public:
    AnalysisWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr)
        : AnalysisWindow(objectName, caption, AnalysisFrame{}, parent) {}
    AnalysisWindow(const QString& objectName, const QString& caption, const AnalysisFrame& frame,
                   QWidget* parent = nullptr);

protected:
    // The window's size changed, after its controls were rescaled.
    virtual void Form_Resize() {}
    void setPrintLook(bool printing) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void setLook(const QColor& background);

    bool printAsShown_ = false;
};

// The six wavelength check boxes in a frame titled "WaveLengths", named as
// the window names them (slot 1 first), with the labels " 1" .. " 6"; in
// one column, or slots 1-3 and 4-6 side by side. Rows a window adds go
// below them.
class WavelengthChecks : public QGroupBox {
    Q_OBJECT
public:
    WavelengthChecks(const std::array<const char*, 6>& names, QWidget* parent,
                     const QString& title = QStringLiteral("WaveLengths"),
                     const QString& frameName = QStringLiteral("Frame2"), int columns = 1);
    // Adds `row` under the boxes, across the frame.
    void addRow(QWidget* row);
    // Shows or hides the six boxes with their labels; the frame stays.
    void setBoxesVisible(bool visible);
    QCheckBox* box(int slot) const { return boxes_[static_cast<std::size_t>(slot - 1)]; }
    // On activation: captions with the wavelengths (4 decimals), the slots'
    // colours; slots 2..6 without a wavelength disabled and unchecked.
    void showWavelengths(const Design& d);
    // When the main window opens the window: slots 2..6 whose index at
    // surface 1 is 0 are disabled and unchecked, the others enabled.
    void applyDefinedSlots(const Design& d);
    std::array<bool, 6> flags() const;

private:
    std::array<QCheckBox*, 6> boxes_{};
    std::array<QWidget*, 6> rows_{};
};

// The rays-per-colour list: its entries and the pupil-grid density of each.
void FillRaysPerColour(QComboBox* list);
std::optional<int> DensityAtPosition(int position);
std::optional<int> DensityForText(const QString& text);

// The geometric AutoFocus of a window: focuses over the flagged slots and
// writes ReferenceBfl + shift, rounded to 4 decimals, into `bflBox`. On a
// failure it says why and leaves the box as it was; false then.
bool RunGeometricAutoFocus(const Design& d, const std::array<bool, 6>& flagged, QLineEdit* bflBox);

} // namespace voran
