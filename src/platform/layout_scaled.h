// What the resizer asks of a control that lays out parts of its own (a
// grid's rows and columns) from the window's growth: the control implements
// it, and the resizer hands it the factors after placing it.
#pragma once

namespace voran {

class LayoutScaled {
public:
    // The window's growth since its designed size, x and y.
    virtual void setLayoutScale(double sx, double sy) = 0;

protected:
    ~LayoutScaled() = default;
};

} // namespace voran
