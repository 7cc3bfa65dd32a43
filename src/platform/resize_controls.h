// Controls and their fonts grow and shrink with their window. The first call
// for a window (by name) records the layout it has then; every later call, for
// the rest of the run, puts each control at its recorded position and size
// times the window's growth since, x by the width factor and y by the height
// factor; fonts take the height factor. The layout is always recomputed from
// the record, so repeated resizing gathers no error. Fonts are recorded in
// whole points (an 8.25 point font comes back as 8).
//
// The controls are the window's child widgets and, inside plain containers
// (widgets, frames, group boxes, tab pages, drawing surfaces), their children,
// positions relative to their container. Widgets placed by a layout, the menu
// bar, tool bars and status bar, and the inner parts of compound widgets
// (a combo box's list, a table's headers) are left alone.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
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
        QSize outer;
        std::vector<ControlEntry> controls;
    };
    WindowRecord* Find(const QString& name);
    void Record(QWidget* window);
    void Apply(QWidget* window, WindowRecord& record, bool resizeAll);

    std::vector<WindowRecord> records_;
};

// The window's outer size: with the frame of its MDI sub-window or its own frame.
QSize OuterSize(const QWidget* window);
// The controls that take part, in a fixed order.
std::vector<QWidget*> ResizableControls(QWidget* window);

// The program's store.
void ResizeFormControls(QWidget* window, bool resizeAll = true);
// Runs ResizeFormControls on the window's show and resize events, so a window
// needs no handler of its own for it.
void AttachFormResizer(QWidget* window);

} // namespace voran
