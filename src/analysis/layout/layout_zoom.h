// The view window of the layout drawings (the user coordinates the picture
// spans, mm, x along the axis and y up) and the zoom rules the 2-D layout,
// the ghost plot and the 3-D layout share: a dragged rectangle, "Zoom Out".
#pragma once

namespace voran {

struct ViewWindow {
    double ViewLeft = 0, ViewTop = 0, ViewRight = 0, ViewBottom = 0;
    double width() const { return ViewRight - ViewLeft; }
    double height() const { return ViewBottom - ViewTop; } // negative with y up
    bool operator==(const ViewWindow&) const = default;
};

// The zoom rectangle while it is dragged, in user coordinates: its top-left
// corner stays at the press point, its width and height are magnitudes.
struct ZoomRectangle {
    double left = 0, top = 0, width = 0, height = 0;
};

// The press: the rectangle starts one unit wide and flat.
ZoomRectangle StartZoomRectangle(double x, double y);
// A move to (x, y) while the button is down.
void DragZoomRectangle(ZoomRectangle& r, double x, double y);

// The release at (x, y): the new view window, keeping the 2 : 1 aspect of the
// full view. A rectangle narrower than a thirtieth of the view (a plain
// click) keeps the view; so does one that would give a view of no width or
// height. Drawn from right to left, or upwards, the new view is mirrored.
ViewWindow ZoomToRectangle(const ViewWindow& view, const ZoomRectangle& r, double x, double y);

// "Zoom Out": a tenth more on the left and top, then a tenth of the already
// widened view on the right and bottom (a width of 100 becomes 121).
ViewWindow ZoomOut(const ViewWindow& view);

} // namespace voran
