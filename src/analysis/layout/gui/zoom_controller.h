// The zoom of the layout drawings on their picture: a rectangle dragged with
// the mouse zooms into it, "Zoom Out" widens the view, and the caption shows
// the cursor's coordinates. One controller per picture; the family members
// (2-D layout, ghost plot, 3-D layout) differ only in its parameters.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "analysis/layout/layout_zoom.h"

namespace voran {

class DrawingSurface;
class Shape;

struct ZoomFamily {
    // The caption while the mouse is over the window ("2D-Layout   "), with
    // the coordinates after it while it is over the picture; empty leaves
    // the caption alone.
    QString captionPrefix;
    // True when the rectangle is drawn white (on a black background).
    std::function<bool()> whiteRectangle;
};

class ZoomController : public QObject {
    Q_OBJECT
public:
    // Works on `view` (owned by the window, which outlives the controller)
    // and calls `redraw` after each zoom. The rectangle is a child of
    // `picture` named "Shape1". The caption is `window`'s.
    ZoomController(DrawingSurface* picture, QWidget* window, ViewWindow& view,
                   std::function<void()> redraw, ZoomFamily family);

    void MouseDown(double x, double y);
    void MouseMove(double x, double y);
    void MouseUp(double x, double y);
    // The mouse moved over the window outside the picture.
    void FormMouseMove();
    void ZoomOutView();
    bool dragging() const { return dragging_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void placeRectangle(double x, double y);

    DrawingSurface* picture_;
    QWidget* window_;
    ViewWindow& view_;
    std::function<void()> redraw_;
    ZoomFamily family_;
    Shape* shape_;
    ZoomRectangle rect_;
    bool dragging_ = false;
};

} // namespace voran
