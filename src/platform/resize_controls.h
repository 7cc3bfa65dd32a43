// Controls and their fonts grow with their window. A window's layout is
// recorded once per run, by name, from its designed size (the twip layout its
// constructors made, before any resizing; see FollowWindowSize), or else at
// the first call while it is visible. Every later call puts each control at its
// recorded position and size times the window's growth since, x by the width
// factor and y by the height factor. The layout is always recomputed from the
// record, so repeated resizing gathers no error. Fonts are recorded in whole
// points (an 8.25 point font comes back as 8).
//
// A font takes the height factor as far as its control's texts still show
// whole in the control's new place: a caption, a button's, an option's or a
// frame's title, a list's entries, a box's text while it is the program's,
// and the texts MakeRoomFor gave it. Where the window grows more in height
// than in width, such a font grows only as far as its texts fit, and a text
// written later is fitted as the control paints it. A picture's texts are
// drawn at places that scale with it: its font grows by the smaller of its
// own two factors. No font is made smaller than designed or than the
// program font. Controls with texts side by side or one above another in one
// frame, of one designed font, end at one size: the least any of them fits.
//
// A window smaller than its designed size keeps its controls at the designed
// size and shows scroll bars: controls and fonts never shrink. A control whose
// designed place follows the data (a grid's height from its row count) is
// given it with SetDesignedGeometry and laid out from that, not from the
// record; a grid's rows and columns scale with the window.
//
// The controls are the window's child widgets and, inside plain containers
// (widgets, frames, group boxes, tab pages, drawing surfaces), their children,
// positions relative to their container. A plain container that a layout
// places (the area under an analysis window's menu bar) is not moved but its
// children are. Other widgets placed by a layout, the menu bar, tool bars and
// status bar, floating editors (MarkFloating, platform/visibility.h), and the
// inner parts of compound widgets (a combo box's list, a table's headers) are
// left alone. A control that lays out parts of its own from the window's
// growth (a grid) implements LayoutScaled (platform/layout_scaled.h).
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QMetaObject;
class QWidget;

namespace voran {

class FormLayoutStore {
public:
    static constexpr int kMaxWindows = 32;

    // Does nothing while the window is hidden or has no name. Records a window seen for the
    // first time (while fewer than 32 are recorded), else re-lays it out. A
    // control takes part when `resizeAll` is true or its "Tag" property
    // contains "AutoResize".
    void Resize(QWidget* window, bool resizeAll);
    // Records the window's layout as it stands, shown or not, unless its name
    // is recorded already: the designed layout, taken before any resizing.
    void RecordDesign(QWidget* window);
    bool IsRecorded(const QString& windowName) const;
    int RecordCount() const { return static_cast<int>(records_.size()); }

private:
    struct ControlEntry {
        const QMetaObject* type = nullptr;
        bool isLine = false;
        QRect geometry; // a line: x1, y1 and its extent x2 - x1, y2 - y1
        int fontPoints = 0;
    };
    struct WindowRecord {
        QString name;
        QSize client; // the designed size of the window's client area
        std::vector<ControlEntry> controls;
    };
    WindowRecord* Find(const QString& name);
    void Record(QWidget* window);
    void Apply(QWidget* window, WindowRecord& record, bool resizeAll, int repeats = 0);

    std::vector<WindowRecord> records_;
    bool applying_ = false;
    QPointer<QWidget> again_; // a window whose designed place changed during a pass
};

// The window's outer size: with the frame of its MDI sub-window or its own frame.
QSize OuterSize(const QWidget* window);
// The window's client area, where its twip layout lies: the window less the
// menu bar its layout holds at the top (as a frame's menu bar lies outside
// the client area).
QSize ClientSize(const QWidget* window);
// The controls that take part, in a fixed order.
std::vector<QWidget*> ResizableControls(QWidget* window);

// The program's store.
void ResizeFormControls(QWidget* window, bool resizeAll = true);
// Runs `changed` once at each change of the window's size, at the size it
// then has: when it is resized while shown, and when it is shown at another
// size than at the last run (its first showing, a maximise or restore of its
// frame, which hides it meanwhile) or after its frame was minimised (it comes
// back from an icon). Showing it again at the same size is no change.
void WatchSizeChanges(QWidget* window, std::function<void()> changed);
// Lays the window's controls out for its present size with ResizeFormControls;
// the first call records its designed layout first: its controls as the
// constructors placed them and the size given with SetDesignedSize (else the
// size it has then).
void FollowWindowSize(QWidget* window);
// Runs FollowWindowSize at each change of the window's size (WatchSizeChanges),
// so a window needs no handler of its own for it.
void AttachFormResizer(QWidget* window);
// Gives a window its designed client size, the size its twip layout fills
// below its menu bar; the window is made that much taller than the client.
void SetDesignedSize(QWidget* window, const QSize& size);
// Sizes a window again so that its client area has its designed size (its
// menu bar may have been filled, or its font set, since); nothing for a
// window without one.
void ApplyDesignedSize(QWidget* window);
// The size given with SetDesignedSize, or an invalid size.
QSize DesignedSize(const QWidget* window);

// The designed place of a control whose size follows the data, in pixels at
// the designed size of its window; the control is placed there, scaled as
// the rest of its window is.
void SetDesignedGeometry(QWidget* control, const QRect& designed);
QRect DesignedGeometry(const QWidget* control);
// Where a control designed at `designed` stands in its window grown by sx,
// sy: its near and far edges scaled and rounded alike, so that controls that
// touched still touch.
QRect ScaledPlace(const QRect& designed, double sx, double sy);
// The room a label or a text box needs for a text the program writes there:
// it is widened to the right, in its window's designed layout, wherever it is
// narrower than `text` needs in its font, with its frame and margins. At
// once, and again as the window's layout is recorded, after whatever placed
// the control meanwhile; the widest of the texts given wins. As the window
// grows, the control's font grows no further than `text` fits.
void MakeRoomFor(QWidget* control, const QString& text);
// A control (a picture) that is scaled as the others but never made to
// scroll: it shrinks, where it would not fit, into what its container shows.
void FitInView(QWidget* control);

} // namespace voran
