/*
 * Computes surface sags and, from two rim sags, the thickness at which consecutive surfaces touch
 * at their rims. The solve works in a fixed order: commit an open cell editor, check the pair and
 * compute the thickness as text, and only then write the grid cell and run the sheet's update. The
 * rim sag treats a surface as a sphere, while SurfaceSag follows its type.
 */
#include "model/edge_contact.h"

#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/ray_steps.h"

namespace voran {

namespace {
// The surfaces the solve accepts.
constexpr int kHighestSolvedSurface = 20;
} // namespace

double SphericalRimSag(const Design& d, int s) {
    if (d.Radius[s] == 0) throw MathError(MathFailure::DivisionByZero, "radius of 0", s);
    const double c = 1 / d.Radius[s];
    const double h = d.HalfDiameter[s].toNumber();
    const double root = 1 - c * c * h * h;
    if (root < 0) throw MathError(MathFailure::Domain, "rim beyond the sphere", s);
    // This form also holds for weak curvature, where R - sqrt(R^2 - h^2) would lose digits. Radius
    // 50 and half-diameter 30 give 0.02 * 900 / 1.8 = 10.
    return c * h * h / (1 + std::sqrt(root));
}

double SurfaceSag(const Design& d, int s, double h) {
    const float type = d.SurfaceType[s];
    const bool sphere = type == 1 || type == 4;
    if (!sphere && type != 2 && type != 3) return 0;
    // The shape and the arithmetic of the trace's asphere intersection.
    const steps::AsphereShape a =
        sphere ? steps::MakeAsphereShape(d.Radius[s], 0, 0, 0, 0)
               : steps::MakeAsphereShape(d.Radius[s], d.Conic[s], d.CoefA4[s], d.CoefA6[s],
                                         d.CoefA8[s]);
    const double h2 = h * h;
    const double root = 1 - a.kc2 * h2;
    // Written as a negated comparison so that NaN is refused too.
    if (!(root >= 0)) throw MathError(MathFailure::Domain, "height beyond the surface", s);
    const double sag =
        a.c * h2 / (1 + std::sqrt(root)) + h2 * h2 * (a.a4 + h2 * (a.a6 + h2 * a.a8));
    return sphere ? sag : sag + d.CoefA2[s] * h2;
}

EdgeContactResult SolveEdgeContact(LensDataSheet& sheet, const std::string& first,
                                   const std::string& second) {
    const Design& d = sheet.design();
    if (!sheet.commitOpenEditor()) return EdgeContactResult::Refused;
    if (d.SurfaceCount < 2) return EdgeContactResult::OneSurface;
    std::string thickness;
    int a = 0;
    try {
        const double ta = RoundHalfEven(Val(first)), tb = RoundHalfEven(Val(second));
        // A pair beyond the last surface would read values no surface holds.
        const double last = std::min<int>(kHighestSolvedSurface, d.SurfaceCount);
        // Compared as doubles, before the cast, so a huge typed number never reaches the
        // conversion to int.
        if (ta < 1 || ta > last || tb < 1 || tb > last || tb != ta + 1)
            return EdgeContactResult::Error;
        a = static_cast<int>(ta);
        const double sagA = SphericalRimSag(d, a), sagB = SphericalRimSag(d, a + 1);
        // Rim sags of 10 and -10 give a thickness of 20.
        thickness = sagA < sagB ? "0" : LabelText(sagA - sagB, 4);
    } catch (const std::exception&) {
        return EdgeContactResult::Error;
    }
    sheet.ensureLoaded();
    if (a >= sheet.MSFlexGrid1.rows()) return EdgeContactResult::Error;
    sheet.MSFlexGrid1.setText(a, kColThickness, thickness);
    sheet.cmdupdate_Click();
    return EdgeContactResult::Solved;
}

} // namespace voran
