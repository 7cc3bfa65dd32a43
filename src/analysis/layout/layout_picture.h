// A layout drawing as data: polylines and texts in the user coordinates of
// a view window. The engine fills it; a window only paints it, so a redraw
// at a new zoom or colour costs no trace and a test reads what was drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/layout/layout_zoom.h"

namespace voran {

struct LayoutPoint {
    double x = 0, y = 0;
};

// What a polyline shows; the painter and the tests tell the lines apart by it.
enum class LayoutLineKind { ScaleBar, GlassFill, Outline, Edge, Ray, ImagePlane };

struct LayoutPolyline {
    std::size_t first = 0, count = 0; // into LayoutPicture::points
    std::int32_t rgb = 0;             // red in the low byte
    int width = 1;                    // pixels
    LayoutLineKind kind = LayoutLineKind::Outline;
    int beam = -1; // rays: 0 on axis, 1 the field, 2 the opposite field
};

// Text with its top-left corner at (x, y).
struct LayoutText {
    double x = 0, y = 0;
    std::string text;
    std::int32_t rgb = 0;
};

struct LayoutPicture {
    ViewWindow view;
    std::int32_t background = 0xFFFFFF;
    std::vector<LayoutPoint> points;
    std::vector<LayoutPolyline> lines;
    std::vector<LayoutText> texts;
    std::string totalTrack; // the total track with 2 decimals
    int raysDrawn = 0;      // rays that reached the image plane
    int raysStopped = 0;    // rays a rim or a screen stopped
    int raysFailed = 0;     // rays that missed a surface or failed otherwise
    int profilesCut = 0;    // profiles drawn only as far as their sphere reaches

    void clear();
    // Starts a polyline; points then go to the last one.
    void beginLine(LayoutLineKind kind, std::int32_t rgb, int width, int beam = -1);
    void addPoint(double x, double y);
    // The points of line `k`.
    const LayoutPoint* linePoints(std::size_t k) const { return points.data() + lines[k].first; }
};

} // namespace voran
