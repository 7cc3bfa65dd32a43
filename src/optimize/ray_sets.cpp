/*
 * Builds the weighted pupil samplings as plain values, scaled to the beam radius passed in.
 * BuildRaySet picks a builder by kind; each builder sets the count, writes the unweighted centre
 * as entry 0 and fills the rest through Put, from a point list or through Spokes. The count must
 * match the entries written, because the error functions loop up to it.
 */
#include "optimize/ray_sets.h"

#include <cmath>

namespace voran {

namespace {

void Put(RaySet& s, int k, double x, double y, float w) {
    s.PupilGridX[static_cast<std::size_t>(k)] = x;
    s.PupilGridY[static_cast<std::size_t>(k)] = y;
    s.RaySetWeight[static_cast<std::size_t>(k)] = w;
}

// Six spokes at 60, 0, -60, 120, 180 and 240 degrees, each with the rings
// in order, from entry `first`. The other spokes are sign changes of the
// 60- and 0-degree points, so symmetric points are exact mirror images.
void Spokes(RaySet& s, int first, double r, const std::array<double, 3>& rings,
            const std::array<float, 3>& weights) {
    const double angle = 3.14159265358979 / 180 * 60;
    const double c = std::cos(angle), sn = std::sin(angle);
    const int ringCount = static_cast<int>(rings.size());
    for (int q = 0; q < ringCount; ++q) {
        const double p = rings[static_cast<std::size_t>(q)] * r;
        const double x60 = p * c, y60 = p * sn, x0 = p;
        const float w = weights[static_cast<std::size_t>(q)];
        const double xs[6] = {x60, x0, x60, -x60, -x0, -x60};
        const double ys[6] = {y60, 0, -y60, y60, 0, -y60};
        // Entries run spoke by spoke although the outer loop goes ring by ring: with first = 1 and
        // three rings, spoke 5 and ring 2 land at 1 + 5 * 3 + 2 = 18, the last Gaussian entry.
        for (int spoke = 0; spoke < 6; ++spoke)
            Put(s, first + spoke * ringCount + q, xs[spoke], ys[spoke], w);
    }
}

} // namespace

RaySet RaySetSquare(double r) {
    RaySet s;
    s.RaySetCount = 13;
    const double h = r / 2.0;
    const float w = 1.0f / 13.0f;
    Put(s, 0, 0, 0, 0);
    // Columns of decreasing x, within a column increasing y.
    const double pts[13][2] = {{r, 0}, {h, -h}, {h, 0},   {h, h},  {0, -r}, {0, -h}, {0, 0},
                               {0, h}, {0, r},  {-h, -h}, {-h, 0}, {-h, h}, {-r, 0}};
    for (int k = 1; k <= 13; ++k)
        Put(s, k, pts[k - 1][0], pts[k - 1][1], w);
    return s;
}

RaySet RaySetGaussian(double r) {
    RaySet s;
    s.RaySetCount = 18;
    Put(s, 0, 0, 0, 0);
    Spokes(s, 1, r, {0.3357, 0.7071, 0.942}, {0.0463f, 0.07407f, 0.0463f});
    return s;
}

RaySet RaySetRadau(double r) {
    RaySet s;
    s.RaySetCount = 20;
    Put(s, 0, 0, 0, 0);
    // The centre counts twice, here and in entry 20, for 0.0626 in all; Spokes fills entries 2 to
    // 19 between them.
    Put(s, 1, 0, 0, 0.0313f);
    Spokes(s, 2, r, {0.4608, 0.7684, 0.9546}, {0.0548f, 0.0647f, 0.03674f});
    Put(s, 20, 0, 0, 0.0313f);
    return s;
}

RaySet BuildRaySet(RaySetKind kind, double r) {
    switch (kind) {
    case RaySetKind::Square: return RaySetSquare(r);
    case RaySetKind::Gaussian: return RaySetGaussian(r);
    case RaySetKind::Radau: return RaySetRadau(r);
    }
    // Reached only by a value outside the enumerators, which gets the Gaussian set.
    return RaySetGaussian(r);
}

} // namespace voran
