// The frame every analysis window shares: its own menu bar ("&Exit",
// "&Print", "&Save as bmp file", "&Help", "&Windows"), printing the client
// area fitted to a page, saving the whole window as a bitmap, help,
// restoring maximised windows on closing, controls that grow with the
// window, and activation. Plus the pieces most analysis windows carry: the
// wavelength check boxes, the rays-per-colour list, boxes that select their
// text when entered, and the geometric AutoFocus.
#pragma once

#include <QGroupBox>
#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenuBar;

namespace voran {

struct Design;

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    AnalysisWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QMenuBar* menuBar() const { return menuBar_; }

    // The frame's commands.
    void Exit_Click();
    void Print_Click();
    void SaveImage_Click();
    void Help_Click();

protected:
    // The window's help; the default shows the topic of helpTopic().
    virtual void showHelp();
    virtual QString helpTopic() const { return {}; }
    // Runs after a print, whatever its outcome (the spot window recomputes).
    virtual void afterPrint() {}
    // The window became the active child window (and when first shown).
    virtual void Form_Activate() {}
    // The window's size changed, after its controls were rescaled.
    virtual void Form_Resize() {}

    // Makes `box` select its whole text whenever it gets the focus.
    void selectAllOnFocus(QLineEdit* box);
    // Lays the window out at a size in twips; controls are then placed in
    // twips with PlaceTwips.
    void setSizeTwips(int width, int height);
    // The area below the menu bar, where the window's controls go.
    QWidget* body() const { return body_; }

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setLook(const QColor& background);

    QMenuBar* menuBar_;
    QWidget* body_;
    bool shownOnce_ = false;
};

// The six wavelength check boxes in a frame titled "WaveLengths", named as
// the window names them (slot 1 first), with the labels " 1" .. " 6".
class WavelengthChecks : public QGroupBox {
    Q_OBJECT
public:
    WavelengthChecks(const std::array<const char*, 6>& names, QWidget* parent);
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
