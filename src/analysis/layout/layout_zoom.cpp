/*
 * Turns mouse positions into a new view window by plain arithmetic; nothing is kept between calls,
 * so the caller must carry the rectangle from the press through the moves to the release.
 */
#include "analysis/layout/layout_zoom.h"

#include <cmath>

namespace voran {

ZoomRectangle StartZoomRectangle(double x, double y) { return {x, y, 1, 0}; }

void DragZoomRectangle(ZoomRectangle& r, double x, double y) {
    r.height = std::fabs(r.top - y);
    r.width = std::fabs(r.left - x);
}

ViewWindow ZoomToRectangle(const ViewWindow& view, const ZoomRectangle& r, double x, double y) {
    if (std::fabs(view.ViewLeft - view.ViewRight) / 30 > r.width) return view;
    ViewWindow next = view;
    next.ViewLeft = r.left;
    next.ViewTop = r.top;
    // The longer side, against the 2 : 1 aspect, sets the size.
    if (2 * r.height <= r.width) {
        // A 40 by 10 rectangle becomes a window 40 wide and 20 high; its own height is not used.
        next.ViewRight = x;
        next.ViewBottom = r.top - r.width / 2;
    } else {
        next.ViewRight = r.left + 2 * r.height;
        next.ViewBottom = y;
    }
    const double w = next.width(), h = next.height();
    // NaN needs this test: it makes the comparison with the thirtieth false and so gets past it.
    if (w == 0 || h == 0 || !std::isfinite(w) || !std::isfinite(h)) return view;
    return next;
}

ViewWindow ZoomOut(const ViewWindow& view) {
    ViewWindow v = view;
    v.ViewLeft = view.ViewLeft - 0.1 * std::fabs(view.ViewLeft - view.ViewRight);
    v.ViewTop = view.ViewTop + 0.1 * std::fabs(view.ViewTop - view.ViewBottom);
    v.ViewRight = view.ViewRight + 0.1 * std::fabs(v.ViewLeft - view.ViewRight);
    v.ViewBottom = view.ViewBottom - 0.1 * std::fabs(v.ViewTop - view.ViewBottom);
    return v;
}

} // namespace voran
