// The frame every analysis window shares: the child-window frame with its
// menu bar, print, save, help and resize rules, configured once per window
// in an AnalysisFrame (by default "&Exit", "&Print", "&Save as bmp file",
// "&Help", "&Windows" and a light grey client area that prints on white).
// Plus the pieces most analysis windows carry: the wavelength check boxes,
// the rays-per-colour list and the geometric AutoFocus.
#pragma once

#include <QGroupBox>
#include <QString>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/gui/design_commits.h"
#include "analysis/gui/reference_focus.h"
#include "platform/child_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace voran {

class DrawingSurface;
struct Design;

// One entry of a window's menu bar: a frame command, or one of the window's
// own (connected with AnalysisWindow::onCommand).
enum class FrameCommand { Own, Exit, Print, Save, Help };
struct FrameMenuEntry {
    const char* name;    // the action's objectName
    const char* caption; // its text
    FrameCommand command = FrameCommand::Own;
};

// How a window prints: White turns its light grey client area white for the
// print and back afterwards, whatever the outcome; Plain prints it as shown;
// both fit it to one page. Own prints the client area at its screen size.
enum class FramePrint { White, Plain, Own };
// Where the help goes: the help viewer on the window's topic (helpTopic()),
// modal or not, or a message box with its own title and text.
enum class FrameHelp { Viewer, ViewerNotModal, MessageBox };
// What a resize does to the picture (setFramePicture) after the controls
// follow the window, before Form_Resize redraws: nothing, twice as wide as
// high, or square; the larger side gives way.
enum class PictureShape { Free, TwiceAsWide, Square };

struct AnalysisFrame {
    // In order; "&Windows" comes last unless windowMenuAt says otherwise.
    std::vector<FrameMenuEntry> menu = {{"Exit", "&Exit", FrameCommand::Exit},
                                        {"Print", "&Print", FrameCommand::Print},
                                        {"SaveImage", "&Save as bmp file", FrameCommand::Save},
                                        {"Help", "&Help", FrameCommand::Help}};
    FramePrint print = FramePrint::White;
    FrameHelp help = FrameHelp::Viewer;
    QString helpTitle, helpText; // FrameHelp::MessageBox
    PictureShape picture = PictureShape::Free;
    // Closing gives the other maximised child windows their normal size.
    bool restoreOthersOnClose = true;
    // The controls follow the window's size (a table that fits itself does not).
    bool scaleControls = true;
    // The window list's name and caption (some windows call it `Window`,
    // "&Window", or `MnuWindow`).
    FrameMenuEntry windowList = {"MnuWindows", "&Windows"};
    // The window list stands before menu entry `windowMenuAt`; last when -1.
    int windowMenuAt = -1;
    // A print that fails says nothing.
    bool silentPrintFailure = false;
};

class AnalysisWindow : public ChildWindow {
    Q_OBJECT
public:
    AnalysisWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
    AnalysisWindow(const QString& objectName, const QString& caption, const AnalysisFrame& frame,
                   QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    const AnalysisFrame& frame() const { return frame_; }
    // The picture shows the design of an earlier commit than the last one.
    // A window that never reports an update (markUpToDate) is never so.
    bool outOfDate() const { return mark_->outOfDate(); }
    // The commit the picture shows, once the window reported an update.
    std::optional<std::uint64_t> shownCommit() const { return mark_->shownCommit(); }
    // The menu's Print entry: the window's print variant.
    void PrintCommand();

protected:
    // The window's size changed, after its controls were rescaled and the
    // picture shaped: once for each change, a maximise or restore of its
    // frame included, and when it is first shown. It draws what the window
    // keeps from its last computation at the new size, captions and marks as
    // they were; it never computes itself. A window that computes again at
    // each new size (computeAtEachSize) runs its command there instead.
    virtual void Form_Resize() {}
    // What the window computes of itself when it is first shown, once the
    // events of its opening are done; nothing by default.
    virtual void computeOnOpening() {}
    // The picture now shows the design as last committed; from the first
    // call on, a later commit marks the caption until the next call.
    void markUpToDate();
    // The window's actual back focus, a box or a value it keeps: while it
    // holds what the program wrote (the reference back focus as filled, an
    // AutoFocus), it follows the design's at each commit; a focus the user
    // typed is kept, and the focus note then says that the results are
    // traced at it.
    void followReferenceFocus(const Design& d, QLineEdit* box, ZeroFocus zero);
    void followReferenceFocus(const Design& d, FocusValue value, ZeroFocus zero);
    // Writes the reference back focus into it, as `text` writes it.
    void fillReferenceFocus(FocusText text);
    // `label` shows the reference back focus after `prefix`, as `text`
    // writes it, and follows each commit in the same step as the focus.
    void showReferenceFocus(QLabel* label, FocusText text, const QString& prefix = {});
    // The focus note, at the right of the menu bar, hidden until a commit
    // keeps a focus.
    QLabel* focusNote();
    // Runs the window's own menu entry `name`.
    void onCommand(const char* name, std::function<void()> run);
    // The picture that the frame's PictureShape keeps in shape.
    void setFramePicture(QWidget* picture) { picture_ = picture; }
    // At each new size of `picture` (a maximise, a restore, an edge dragged)
    // `draw` draws it again from what was last computed, so that a picture
    // kept from another size is never shown at this one; `draw` draws
    // nothing while nothing has been computed, and computes nothing: it
    // draws the results kept, with what they were drawn from (the design's
    // values, the choices made) kept with them. A failure of `draw` is not
    // told again.
    void drawAgainAtEachSize(DrawingSurface* picture, std::function<void()> draw);
    // When a new size is computed again: at each step of a drag, or once
    // the size has settled (no new size for a moment and no mouse button
    // held), for a command too slow to run at every step.
    enum class ComputeAt { EachSize, SettledSize };
    // At each new size but the first showing's, `compute` (the window's own
    // command, with the current design and boxes) computes the window's
    // content again in place of Form_Resize; at SettledSize, Form_Resize
    // first draws the kept result in shape and `compute` runs once the size
    // has settled.
    void computeAtEachSize(std::function<void()> compute, ComputeAt when = ComputeAt::EachSize);
    // Keeps a copy of `d`, the design whose results the window now shows,
    // for drawing them again at another size: their captions, colours and
    // Airy discs stay those of that design, whatever is committed later.
    void keepDesign(const Design& d);
    // The design kept by the last keepDesign (the window calls it first).
    const Design& keptDesign() const { return *kept_; }
    void setPrintLook(bool printing) override;
    void showHelp() override;
    void windowResized() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void setLook(const QColor& background);
    void shapePicture();
    void designCommitted();

    AnalysisFrame frame_;
    QWidget* picture_ = nullptr;
    bool opened_ = false; // computeOnOpening has been asked for
    std::map<QString, std::function<void()>> own_;
    OutOfDateCaption* mark_;
    QLabel* focusNote_ = nullptr;
    std::unique_ptr<ReferenceFocus> focus_;
    std::unique_ptr<Design> kept_;
    std::function<void()> computeAtSize_;
    ComputeAt computeAt_ = ComputeAt::EachSize;
    QTimer* settle_ = nullptr;    // ComputeAt::SettledSize: restarted at each new size
};

// Keeps a picture of size `size` twice as wide as high (or square), the
// larger side giving way.
QSize ShapedPictureSize(const QSize& size, PictureShape shape);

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
    // colours, and the defined slots as applyDefinedSlots gives them.
    void showWavelengths(const Design& d);
    // Slots 2..6 the design does not define (WavelengthSlotDefined) are
    // disabled and unchecked, the others enabled and left as they were.
    void applyDefinedSlots(const Design& d);
    std::array<bool, 6> flags() const;

private:
    std::array<QCheckBox*, 6> boxes_{};
    std::array<QWidget*, 6> rows_{};
};

// The six wavelength option buttons "WL  1" .. "WL  6" in a frame, each with
// a label beside it for its wavelength, named as the window names them (slot
// 1 first); in one column, or slots 1-3 and 4-6 side by side. One option is
// always chosen, slot 1 at first; a click on an option chooses it and reports
// the slot through `chosen`.
class WavelengthOptions : public QGroupBox {
    Q_OBJECT
public:
    WavelengthOptions(const std::array<const char*, 6>& options,
                      const std::array<const char*, 6>& labels, QWidget* parent,
                      const QString& title = QStringLiteral("W.Length Sel."),
                      const QString& frameName = QStringLiteral("Frame1"), int columns = 1);
    QRadioButton* option(int slot) const { return options_[static_cast<std::size_t>(slot - 1)]; }
    QLabel* label(int slot) const { return labels_[static_cast<std::size_t>(slot - 1)]; }
    int slot() const;
    // On activation: each defined slot's option (WavelengthSlotDefined)
    // enabled in the slot's colour with its wavelength beside it; the others
    // disabled with an empty label. A chosen slot that is no longer
    // defined gives way to slot 1, which is always defined.
    void showWavelengths(const Design& d);

signals:
    void chosen(int slot);

private:
    std::array<QRadioButton*, 6> options_{};
    std::array<QLabel*, 6> labels_{};
};

// A computation of a window that recomputes by itself (on activation, on a
// resize) failed: the surface is cleared and a short note says so, in place
// of a message box that would come back at every activation.
class DrawingSurface;
void ShowComputationFailure(DrawingSurface* surface, const std::exception& e);
// The same note for the failure `cause` (what the exception said), as a
// window that keeps it draws it again at a new size.
void ShowComputationFailure(DrawingSurface* surface, const QString& cause);

// The rays-per-colour list: its entries and the pupil-grid density of each.
void FillRaysPerColour(QComboBox* list);
std::optional<int> DensityAtPosition(int position);
std::optional<int> DensityForText(const QString& text);

// The geometric AutoFocus of a window: focuses over the flagged slots and
// writes ReferenceBfl + shift, rounded to 4 decimals, into `bflBox`. On a
// failure it says why and leaves the box as it was; false then.
bool RunGeometricAutoFocus(const Design& d, const std::array<bool, 6>& flagged, QLineEdit* bflBox);

} // namespace voran
