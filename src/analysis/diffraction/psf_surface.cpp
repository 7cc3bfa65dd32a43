#include "analysis/diffraction/psf_surface.h"

#include <algorithm>
#include <cmath>

#include "common/view3d.h"
#include "model/kernel.h"

namespace voran {

namespace {

// Nearest whole number, halves to even, kept within 0..255.
int Component(double v) { return std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255); }

std::int32_t Grey(double g) {
    const int c = Component(g);
    return Rgb(c, c, c);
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

std::vector<PsfViewCell> BuildPsfSurface(const DiffractionPsfResult& psf, const PsfLook& look) {
    std::vector<PsfViewCell> facets;
    const int m = psf.size;
    if (m <= 0 || psf.intensity.size() != static_cast<std::size_t>(m) * static_cast<std::size_t>(m))
        return facets;
    const PsfSurfaceCells cells = PsfSurfaceRange(m);
    const int lo = cells.lo, hi = cells.hi;
    const double peak = static_cast<float>(m / 4.0 * (look.unaberratedPeak ? psf.strehl : 1.0f));
    // An all-zero PSF stands flat.
    const double scale = psf.max > 0 ? peak / psf.max : 0;
    const Mat3 r = ViewRotation({Axis::X, Axis::Y, Axis::Z},
                                {look.angles[0] * kRadiansPerDegree,
                                 look.angles[1] * kRadiansPerDegree,
                                 look.angles[2] * kRadiansPerDegree});
    const double c0 = m / 2.0;
    // Each grid point is turned once; neighbouring facets share their corners.
    const int side = hi - lo + 2;
    std::vector<std::array<double, 2>> corner(static_cast<std::size_t>(side) *
                                              static_cast<std::size_t>(side));
    for (int a = 0; a < side; ++a)
        for (int b = 0; b < side; ++b) {
            const int i = lo + a, j = lo + b;
            corner[static_cast<std::size_t>(a * side + b)] =
                ProjectOrthographic(r * Vec3{j - c0, -psf.At(i, j) * scale, i - c0});
        }
    auto at = [&](int i, int j) { return corner[static_cast<std::size_t>((i - lo) * side + j - lo)]; };
    facets.reserve(static_cast<std::size_t>(side - 1) * static_cast<std::size_t>(side - 1));
    std::int32_t colour = 0;
    for (int i = lo; i <= hi; ++i)
        for (int j = lo; j <= hi; ++j) {
            colour = PsfFacetColour(psf.At(i, j), psf.min, psf.range, look, colour);
            facets.push_back(
                {i, j, {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)}, colour});
        }
    return facets;
}

PsfView PsfSurfaceStartView(int size) {
    const double n = size;
    return {-(n / 8 + 0.18 * n), -(n / 8 + 0.15 * n), n / 8 + 0.18 * n, 0.15 * n};
}

PsfView PsfSurfaceSquareView(int size) {
    const double h = size / 8.0 + 0.15 * size;
    return {-h, -h, h, h};
}

PsfView PsfZoomView(double x, double y, double half) { return {x - half, y - half, x + half, y + half}; }

float NextSurfaceZoom(float zoom, bool left) {
    if (!left) return 1;
    return std::min(18.0f, (zoom == 0 ? 1.0f : zoom) * 1.5f);
}

int NextMapZoom(int zoom, bool left) { return left ? std::min(18, zoom + 1) : 0; }

} // namespace voran
