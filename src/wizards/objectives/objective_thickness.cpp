/*
 * Turns an objective's radii into lens thicknesses and air gaps, names radii too short for the
 * aperture, writes the result into a design and traces a ray for its focal length. Thicknesses
 * come from comparing the sags of neighbouring faces. The trace reads the design alone, so
 * surfaces and thicknesses must be written before it for its figures to describe the new
 * objective.
 */
#include "wizards/objectives/objective_thickness.h"

#include <cmath>

#include "common/checked_math.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "wizards/lens_sag.h"
#include "wizards/objectives/zonal_check.h"

namespace voran {

// One entry per surface: a doublet with lenses 12 and 8 and gap 0.5 gives 12, 0.5, 8, 0.
std::vector<double> ObjectiveThicknesses::column() const {
    std::vector<double> c;
    for (std::size_t i = 0; i < lenses.size(); ++i) {
        c.push_back(lenses[i]);
        c.push_back(i < gaps.size() ? gaps[i] : 0);
    }
    return c;
}

ObjectiveThicknesses ComputeObjectiveThicknesses(double D, const std::vector<double>& radii,
                                                 double edge, double centre,
                                                 const std::vector<double>& gapOffsets) {
    const std::size_t lenses = radii.size() / 2;
    if (radii.size() != 2 * lenses || gapOffsets.size() + 1 != lenses)
        throw IndexError(static_cast<long>(gapOffsets.size()), static_cast<long>(lenses) - 1,
                         static_cast<long>(lenses) - 1);
    std::vector<double> s;
    for (double r : radii)
        s.push_back(LensSag(D, r));
    ObjectiveThicknesses t;
    for (std::size_t i = 0; i < lenses; ++i) {
        const double front = s[2 * i], back = s[2 * i + 1];
        // A lens thinnest at its centre takes the given centre thickness; otherwise the centre is
        // built up from the edge. Sags 3 and -2 with an edge of 4 give 4 + 3 + 2 = 9.
        t.lenses.push_back(front < back ? RoundDecimals(centre, 4)
                                        : RoundDecimals(edge + front - back, 4));
        if (i + 1 < lenses) {
            const double next = s[2 * i + 2];
            const double offset = gapOffsets[i];
            // Where the facing surfaces would meet at the rim last, the lenses touch at the centre
            // and the gap is the offset alone. Otherwise the sag difference makes the rims touch:
            // sags -2 and -2.5 give 0.5 plus the offset.
            t.gaps.push_back(back > next ? RoundDecimals(back - next, 4) + offset : offset);
        }
    }
    for (std::size_t i = 0; i < radii.size(); ++i)
        if (std::fabs(radii[i]) < D) {
            // Holds the 1-based number of the first such radius. The limit is the full diameter,
            // twice that of ObjectiveBuildProblem: at D = 100 a radius of 80 is marked here but
            // not reported there.
            t.shortRadius = static_cast<int>(i) + 1;
            break;
        }
    return t;
}

std::string ObjectiveBuildProblem(double D, const std::vector<double>& radii) {
    std::vector<std::string> tooShort;
    for (std::size_t i = 0; i < radii.size(); ++i)
        if (std::fabs(radii[i]) < D / 2)
            tooShort.push_back("R" + std::to_string(i + 1));
    if (tooShort.empty()) return {};
    std::string text(kRadiusTooShort);
    text += ": ";
    for (std::size_t i = 0; i < tooShort.size(); ++i) {
        if (i > 0) text += i + 1 < tooShort.size() ? ", " : " and ";
        text += tooShort[i];
    }
    text += tooShort.size() > 1 ? " are" : " is";
    text += " shorter than the semi-aperture " + PlainDouble(D / 2) + " mm";
    return text;
}

void WriteObjectiveSurfaces(Design& d, double D, const std::vector<LensIndices>& lenses,
                            const std::vector<double>& radii) {
    const int n = static_cast<int>(radii.size());
    if (n != 2 * static_cast<int>(lenses.size()) || n > kMaxSurfaces)
        throw IndexError(n, 2, kMaxSurfaces);
    d.SurfaceCount = static_cast<std::int16_t>(n);
    d.HalfDiameter[1] = Tagged::number(D / 2);
    for (int i = 0; i < static_cast<int>(lenses.size()); ++i) {
        const LensIndices& glass = lenses[static_cast<std::size_t>(i)];
        d.SurfaceIndexWL1[2 * i + 1] = glass[0];
        d.SurfaceIndexWL2[2 * i + 1] = glass[1];
        d.SurfaceIndexWL3[2 * i + 1] = glass[2];
        // The space behind each back face is air, also between cemented lenses, whose shared face
        // is written as two surfaces.
        d.SurfaceIndexWL1[2 * i + 2] = d.SurfaceIndexWL2[2 * i + 2] = d.SurfaceIndexWL3[2 * i + 2] =
            1;
    }
    for (int i = 1; i <= n; ++i)
        d.Radius[i] = radii[static_cast<std::size_t>(i - 1)];
}

void WriteObjectiveThicknesses(Design& d, const ObjectiveThicknesses& t) {
    const std::vector<double> c = t.column();
    for (std::size_t i = 0; i < c.size(); ++i)
        d.Thickness[static_cast<int>(i) + 1] = c[i];
}

ObjectiveFocus TraceFocalLength(const Design& d) {
    const char* what = "the focal-length trace";
    Kernel k(d);
    TraceSphereRay(k, ShapeOf(d), SlotOneColumn(d), 1);
    ObjectiveFocus f;
    const double sinU = std::sin(k.MerUPrime);
    f.ReferenceBfl = checked::Quotient(-k.MerQNext, sinU, what);
    // This is the focal length for a ray entering at height 1; a ray leaving parallel to the axis
    // has sinU = 0 and no focus to divide out.
    f.FocalLength = checked::Quotient(-1, sinU, what);
    f.FocalRatio =
        std::fabs(checked::Quotient(f.FocalLength, 2 * d.HalfDiameter[1].toNumber(), what));
    return f;
}

} // namespace voran
