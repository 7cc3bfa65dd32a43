#include "analysis/diffraction/psf_surface.h"

#include <algorithm>
#include <cmath>

#include "common/colour_level.h"
#include "common/view3d.h"
#include "model/kernel.h"

namespace voran {

namespace {

int Component(double v) { return ColourLevel(v); }

std::int32_t Grey(double g) {
    const int c = Component(g);
    return Rgb(c, c, c);
}

// The relief's turn: about x, then y, then z, by the look's angles.
Mat3 PsfSurfaceRotation(const PsfLook& look) {
    return ViewRotation({Axis::X, Axis::Y, Axis::Z},
                        {look.angles[0] * kRadiansPerDegree, look.angles[1] * kRadiansPerDegree,
                         look.angles[2] * kRadiansPerDegree});
}

} // namespace

std::int32_t PsfMapColour(double v, float min, float range, const PsfLook& look,
                          std::int32_t previous) {
    // With nothing to scale by, every cell is the lowest level.
    const bool flat = !(range > 0);
    if (!look.falseColour) return Grey(flat ? 0 : v / range * 255);
    const double s = static_cast<float>(range / 5);
    // The first band fades in from the background; its shade is measured
    // from zero, not from the minimum.
    if (flat || (v >= min && v <= static_cast<float>(min + s))) {
        const double u = flat ? 0 : v / s * 255;
        return look.whiteBackground ? Rgb(Component(255 - u), Component(255 - u), 255)
                                    : Rgb(0, 0, Component(u));
    }
    return PsfBandColour(v - min, range, previous);
}

std::int32_t PsfFacetColour(double v, float min, float range, const PsfLook& look,
                            std::int32_t previous) {
    const bool flat = !(range > 0);
    if (!look.falseColour) return Grey(flat ? 50 : std::min(255.0, v / range * 255 + 50));
    if (flat) return Rgb(0, 0, 50);
    return PsfBandColour(v - min, range, previous);
}

std::vector<std::int32_t> PsfMapColours(const DiffractionPsfResult& psf, const PsfLook& look) {
    std::vector<std::int32_t> colours(psf.intensity.size());
    std::int32_t colour = 0;
    for (std::size_t c = 0; c < colours.size(); ++c) {
        colour = PsfMapColour(psf.intensity[c], psf.min, psf.range, look, colour);
        colours[c] = colour;
    }
    return colours;
}

PsfSurfaceCells PsfSurfaceRange(int size) {
    return {static_cast<int>(std::nearbyint(size / 4.0)),
            static_cast<int>(std::nearbyint(0.75 * size - 1))};
}

std::vector<PsfViewCell> BuildPsfSurface(const DiffractionPsfResult& psf, const PsfLook& look,
                                         int step) {
    std::vector<PsfViewCell> facets;
    const int m = psf.size;
    if (m <= 0 || psf.intensity.size() != static_cast<std::size_t>(m) * static_cast<std::size_t>(m))
        return facets;
    const PsfSurfaceCells cells = PsfSurfaceRange(m);
    const int lo = cells.lo;
    step = std::clamp(step, 1, std::max(1, (cells.hi - lo + 1) / 2));
    // Whole steps from lo that cover lo..hi + 1.
    const int count = (cells.hi - lo + step) / step;
    const double peak = static_cast<float>(m / 4.0 * (look.unaberratedPeak ? psf.strehl : 1.0f));
    // An all-zero PSF stands flat.
    const double scale = psf.max > 0 ? peak / psf.max : 0;
    const Mat3 r = PsfSurfaceRotation(look);
    const double c0 = m / 2.0;
    // The sample a grid point stands for: itself, or the highest within half
    // a step of it.
    const int half = step / 2;
    auto value = [&](int i, int j) {
        if (step == 1) return psf.At(i, j);
        double v = psf.At(i, j);
        for (int a = std::max(0, i - half); a <= std::min(m - 1, i + half); ++a)
            for (int b = std::max(0, j - half); b <= std::min(m - 1, j + half); ++b)
                v = std::max(v, psf.At(a, b));
        return v;
    };
    // Each grid point is turned once; neighbouring facets share their corners.
    const int side = count + 1;
    std::vector<double> level(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    std::vector<std::array<double, 2>> corner(level.size());
    for (int a = 0; a < side; ++a)
        for (int b = 0; b < side; ++b) {
            const int i = std::min(m - 1, lo + a * step), j = std::min(m - 1, lo + b * step);
            const auto k = static_cast<std::size_t>(a * side + b);
            level[k] = value(i, j);
            corner[k] = ProjectOrthographic(
                r * Vec3{lo + b * step - c0, -level[k] * scale, lo + a * step - c0});
        }
    auto at = [&](int a, int b) { return corner[static_cast<std::size_t>(a * side + b)]; };
    facets.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(count));
    std::int32_t colour = 0;
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b) {
            colour = PsfFacetColour(level[static_cast<std::size_t>(a * side + b)], psf.min,
                                    psf.range, look, colour);
            facets.push_back({lo + a * step,
                              lo + b * step,
                              {at(a, b), at(a, b + 1), at(a + 1, b + 1), at(a + 1, b)},
                              colour});
        }
    return facets;
}

double PsfBaseOutlineGap(const PsfLook& look, double pixelsAcross, double pixelsDown) {
    // A sample's step along a column and along a row of the flat base, in
    // pixels of the picture.
    const Mat3 r = PsfSurfaceRotation(look);
    const std::array<double, 2> column = ProjectOrthographic(r * Vec3{1, 0, 0});
    const std::array<double, 2> row = ProjectOrthographic(r * Vec3{0, 0, 1});
    const double ux = column[0] * pixelsAcross, uy = column[1] * pixelsDown;
    const double vx = row[0] * pixelsAcross, vy = row[1] * pixelsDown;
    // Each family of parallel outlines lies the facet's area over its
    // length apart; the longer side's family is the closer one.
    const double area = std::fabs(ux * vy - uy * vx);
    const double longest = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
    return longest > 0 ? area / longest : 0;
}

int PsfSurfaceStep(double pixelsPerSample, double outlineGap, int size) {
    int step = 1;
    const int most = std::max(1, size / 8);
    while (step < most &&
           !(step * pixelsPerSample >= kLeastFacetPixels && step * outlineGap >= kLeastOutlineGap))
        step *= 2;
    return step;
}

PsfView PsfSurfaceStartView(int size) {
    const double n = size;
    return {-(n / 8 + 0.18 * n), -(n / 8 + 0.15 * n), n / 8 + 0.18 * n, 0.15 * n};
}

PsfView PsfSurfaceSquareView(int size) {
    const double h = size / 8.0 + 0.15 * size;
    return {-h, -h, h, h};
}

PsfView PsfZoomView(double x, double y, double half) {
    return {x - half, y - half, x + half, y + half};
}

float NextSurfaceZoom(float zoom, bool left) {
    if (!left) return 1;
    return std::min(18.0f, (zoom == 0 ? 1.0f : zoom) * 1.5f);
}

int NextMapZoom(int zoom, bool left) { return left ? std::min(18, zoom + 1) : 0; }

} // namespace voran
