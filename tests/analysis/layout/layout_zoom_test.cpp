// The zoom rules of the layout drawings.
#include "analysis/layout/layout_zoom.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(LayoutZoom, ZoomOutWidensByATenthThenATenthOfTheWiderView) {
    const ViewWindow v{0, 25, 100, -25};
    const ViewWindow once = ZoomOut(v), twice = ZoomOut(once);
    EXPECT_DOUBLE_EQ(once.width(), 121);
    EXPECT_DOUBLE_EQ(once.ViewLeft, -10);
    EXPECT_DOUBLE_EQ(once.height(), -60.5);
    EXPECT_DOUBLE_EQ(twice.width(), 146.41);
}

TEST(LayoutZoom, ADraggedRectangleKeepsTheTwoToOneAspect) {
    const ViewWindow v{0, 50, 200, -50};
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
        ViewWindow want;
    } cases[] = {
        {"wide", 10, 20, 90, 0, {10, 20, 90, -20}},
        {"tall", 10, 20, 30, -30, {10, 20, 110, -30}},
        {"wide from right to left: mirrored", 90, 20, 10, 0, {90, 20, 10, -20}},
        {"tall upwards: mirrored", 10, -30, 30, 20, {10, -30, 110, 20}},
    };
    for (const Case& c : cases) {
        ZoomRectangle r = StartZoomRectangle(c.x0, c.y0);
        DragZoomRectangle(r, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
        DragZoomRectangle(r, c.x1, c.y1);
        EXPECT_EQ(ZoomToRectangle(v, r, c.x1, c.y1), c.want) << c.what;
    }
}

TEST(LayoutZoom, ClicksAndEmptyRectanglesKeepTheView) {
    const ViewWindow wide{0, 50, 200, -50};
    // A click in a view wider than 30, and a drag below a thirtieth of it.
    EXPECT_EQ(ZoomToRectangle(wide, StartZoomRectangle(5, 5), 5, 5), wide);
    ZoomRectangle r = StartZoomRectangle(5, 5);
    DragZoomRectangle(r, 11, 0);
    EXPECT_EQ(ZoomToRectangle(wide, r, 11, 0), wide);
    // A click in a narrow view would give a view of no width.
    const ViewWindow narrow{0, 5, 20, -5};
    EXPECT_EQ(ZoomToRectangle(narrow, StartZoomRectangle(5, 5), 5, 5), narrow);
}

} // namespace
} // namespace voran
