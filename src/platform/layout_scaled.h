// What the resizer asks of a control that lays out parts of its own (a
// grid's rows and columns) from the window's growth: the control implements
// it, and the resizer hands it its place, the window's factors and its font
// together, so that the control lays its parts out once, at all three.
#pragma once

#include <QRect>

namespace voran {

class LayoutScaled {
public:
    // Placed at `geometry` in a window grown by sx, sy since its designed
    // size, with a font of `points`.
    virtual void placeScaled(const QRect& geometry, double sx, double sy, double points) = 0;

protected:
    ~LayoutScaled() = default;
};

} // namespace voran
