/*
 * Computes first-order data and third-order aberration sums of a lens from two paraxial rays, a
 * marginal and a chief ray. TraceParaxialAnalysis has to run first: it traces both rays and stores
 * the indices, incidence angles, surface factors, aspheric deformations and the invariant H in one
 * structure. ImageRow, ComputeParaxialSetup and ComputeThirdOrder then only read that structure,
 * with the design it came from where they need one. Surfaces count from 1; u[k] is the slope
 * before surface k and u[k + 1] the slope after it, while n[k - 1] and n[k] are the indices on its
 * two sides.
 */
#include "analysis/aberrations/paraxial_analysis.h"

#include <cmath>

#include "common/checked_math.h"
#include "common/errors.h"
#include "model/kernel.h"

namespace voran {

namespace {

// A radius of 0 stands for a flat surface, so it gives curvature 0 instead of a division by zero.
double Curvature(double radius) { return radius == 0 ? 0 : 1 / radius; }

// Fourth-order deformation from the vertex sphere: the conic's K c^3 / 8 and
// the polynomial's A4 (less A2^3, which a commit leaves at 0).
double Deformation(const Design& d, int k) {
    const double c = Curvature(d.Radius[k]);
    const double conic = d.Conic[k] * c * c * c / 8;
    // The type decides which coefficients count: a conic ignores any A4 or A2 still stored, and
    // other types give 0 even with a conic constant set. With R = 50 and K = -1, c is 0.02 and the
    // conic part is -0.000001.
    switch (static_cast<int>(d.SurfaceType[k])) {
    case static_cast<int>(SurfaceTypeCode::Conic): return conic;
    case static_cast<int>(SurfaceTypeCode::HighOrder):
        return conic + d.CoefA4[k] - d.CoefA2[k] * d.CoefA2[k] * d.CoefA2[k];
    default: return 0;
    }
}

// Petzval contribution of surface k: H^2 (n - n') / (R n n').
double PetzvalTerm(const Design& d, const ParaxialAnalysisTrace& t, int k) {
    const auto K = static_cast<std::size_t>(k);
    const double n0 = t.n[K - 1], n1 = t.n[K];
    // Using the curvature makes a flat surface contribute 0. For H = 2, R = 50 and indices 1 and
    // 1.5 the term is 4 * -0.5 * 0.02 / 1.5 = -0.026667.
    return checked::Quotient(t.H * t.H * (n0 - n1) * Curvature(d.Radius[k]), n0 * n1,
                             "Petzval term, index 0");
}

bool IsAspheric(const Design& d, int k) {
    // These must stay the types for which Deformation can return a value, because
    // ComputeThirdOrder uses G only on surfaces that pass this test.
    const int type = static_cast<int>(d.SurfaceType[k]);
    return type == static_cast<int>(SurfaceTypeCode::Conic) ||
           type == static_cast<int>(SurfaceTypeCode::HighOrder);
}

// Angles of incidence and third-order factors of a traced ray.
void Factors(const Design& d, const IndexColumn& n, const ParaxialRay& r, SurfaceValues& i,
             SurfaceValues& b) {
    for (int k = 1; k <= r.surfaces; ++k) {
        const auto K = static_cast<std::size_t>(k);
        // With y = 10, R = 50 and u = 0 the incidence angle is 0.2. Between indices 1 and 1.5, a
        // slope of -0.066667 after the surface then gives the factor (1 / 1.5 - 1) * 10 * 0.133333
        // = -0.44444.
        i[K] = r.y[K] * Curvature(d.Radius[k]) + r.u[K];
        const double ratio = checked::Quotient(n[K - 1], n[K], "third-order factor, index 0");
        b[K] = checked::Finite((ratio - 1) * n[K - 1] * r.y[K] * (r.u[K + 1] + i[K]),
                               "third-order factor");
    }
}

} // namespace

double FieldInUse(FieldAngles angles) {
    // The sign is kept and a tie goes to y: x = -10 with y = 5 gives -10.
    return std::fabs(angles.y) >= std::fabs(angles.x) ? angles.y : angles.x;
}

// Finds the height and slope at the first surface of a ray through the centre of the entrance
// pupil, which lies EntrancePupilPos ahead of that surface. For an object 100 away and 10 high
// with the pupil at 20, y = 10 * 20 / (20 - 100) = -2.5 and u = -12.5 / 100 = -0.125. A distance
// of 0 means an object at infinity, where the field angle sets the slope.
ParaxialStart ChiefRayStart(const Design& d, double fieldDegrees, double objectHeight) {
    const double e = d.EntrancePupilPos;
    ParaxialStart s;
    if (d.ObjectDistance != 0) {
        if (e != 0)
            s.y = checked::Quotient(objectHeight * e, e - d.ObjectDistance,
                                    "entrance pupil in the object plane");
        s.u = (s.y - objectHeight) / d.ObjectDistance;
    } else {
        s.u = std::tan(fieldDegrees * kRadiansPerDegree);
        s.y = e * s.u;
    }
    return s;
}

ParaxialAnalysisTrace TraceParaxialAnalysis(const Design& d, FieldAngles angles,
                                            double objectHeightBox) {
    const bool finite = d.ObjectDistance != 0;
    const double field = FieldInUse(angles);
    // An infinite object needs a field angle and a finite one an object height. The height passed
    // in is only tested for 0; the chief ray uses the one in the design.
    if (!finite && field == 0) throw InputError("Enter Half-field angle!");
    if (finite && objectHeightBox == 0) throw InputError("Enter Object Height!");

    ParaxialAnalysisTrace t;
    t.surfaces = d.SurfaceCount;
    t.fieldDegrees = field;
    t.n = DesignIndexColumn(d, 1);

    const double y1 = d.EntranceBeamRadius;
    const double u1 = finite ? y1 / d.ObjectDistance : 0;
    t.marginal = TraceParaxialRay(d, t.n, y1, u1);

    // The chief ray aims at the centre of the entrance pupil from the field
    // in use now, not from a height kept since the last commit.
    const ParaxialStart chief = ChiefRayStart(d, field, d.ObjectHeight);
    const double ybar1 = chief.y, ubar1 = chief.u;
    t.chief = TraceParaxialRay(d, t.n, ybar1, ubar1);

    Factors(d, t.n, t.marginal, t.i, t.B);
    Factors(d, t.n, t.chief, t.ibar, t.Bbar);
    for (int k = 1; k <= t.surfaces; ++k)
        t.G[static_cast<std::size_t>(k)] = Deformation(d, k);
    // Built from the starting heights and slopes of both rays. For an object at infinity u1 is 0,
    // so y1 = 10 and a chief slope of 0.17633 give -1.7633.
    t.H = u1 * ybar1 - y1 * ubar1;
    return t;
}

double FinalMarginalSlope(const ParaxialAnalysisTrace& t) {
    const double u = t.marginal.u[static_cast<std::size_t>(t.surfaces) + 1];
    return LeavesParallel(u, t.marginal.y[1]) ? 1e-8 : u;
}

ParaxialImageRow ImageRow(const ParaxialAnalysisTrace& t) {
    const auto N = static_cast<std::size_t>(t.surfaces);
    const double u = FinalMarginalSlope(t);
    const double dist = checked::Finite(-t.marginal.y[N] / u, "Gaussian image distance");
    ParaxialImageRow row;
    row.marginalSlope = u;
    // Zero apart from rounding, since dist is where the marginal ray crosses the axis: height 10
    // and slope -0.1 give 100.
    row.marginalHeight = t.marginal.y[N] + u * dist;
    row.chiefSlope = t.chief.u[N + 1];
    row.chiefHeight = checked::Finite(t.chief.y[N] + row.chiefSlope * dist, "image height");
    return row;
}

ParaxialSetup ComputeParaxialSetup(const Design& d, const ParaxialAnalysisTrace& t,
                                   FieldAngles angles) {
    const auto N = static_cast<std::size_t>(t.surfaces);
    const double u = FinalMarginalSlope(t);
    const double y1 = t.marginal.y[1];
    const double dist = checked::Finite(-t.marginal.y[N] / u, "Gaussian image distance");
    const double focal = checked::Finite(EffectiveFocalLength(y1, u, t.n[N]), "focal length");
    ParaxialSetup s;
    s.finite = d.ObjectDistance != 0;
    if (s.finite) {
        s.objectDistance = d.ObjectDistance;
        s.objectHeight = d.ObjectHeight;
        // For a finite object the focal length and image distance are the design's stored ones.
        // The image height and f-number below still use the traced values in both cases.
        s.focalLength = d.FocalLength;
        s.magnification = checked::Quotient(t.n[0] * t.marginal.u[1], t.n[N] * u, "magnification");
        s.imageDistance = d.ReferenceBfl;
    } else {
        s.halfFieldY = angles.y;
        s.focalLength = focal;
        s.imageDistance = dist;
    }
    const double ubarLast = t.chief.u[N + 1];
    s.imageHeight = checked::Finite(t.chief.y[N] + dist * ubarLast, "image height");
    s.fNumber = checked::Quotient(focal, 2 * y1, "entrance beam of 0");
    s.lagrange = t.H;
    s.entrancePupil = -d.EntrancePupilPos;
    s.exitPupil = checked::Quotient(-t.chief.y[N], ubarLast, "exit pupil at infinity");
    s.entranceDiameter = 2 * d.EntranceBeamRadius;
    // The Lagrange invariant n ubar y at the two pupils: in image space it
    // carries that space's index, as the focal length does.
    s.exitDiameter =
        checked::Quotient(t.chief.u[1], std::fabs(t.n[N]) * ubarLast, "exit pupil at infinity") *
        2 * d.EntranceBeamRadius;
    double sum = 0;
    for (int k = 1; k <= t.surfaces; ++k)
        sum += PetzvalTerm(d, t, k);
    // A sum of 0 means a flat Petzval surface with no radius to compute. The test also covers H =
    // 0, where every term is 0, and so keeps the division by H * H out of reach. One surface of R
    // = 50 between indices 1 and 1.5 gives 1 / (1.5 * -0.0066667) = -100, whatever H is.
    s.flatPetzval = sum == 0;
    if (!s.flatPetzval)
        s.petzvalRadius = checked::Quotient(
            1, t.n[N] * checked::Quotient(sum, t.H * t.H, "Petzval sum"), "Petzval radius");
    return s;
}

ThirdOrderResult ComputeThirdOrder(const Design& d, const ParaxialAnalysisTrace& t,
                                   ThirdOrderTable table) {
    const auto N = static_cast<std::size_t>(t.surfaces);
    ThirdOrderResult r;
    r.table = table;
    // The Seidel coefficients never divide by the final slope, so an afocal
    // system keeps finite values there.
    const double u = table == ThirdOrderTable::Seidel ? t.marginal.u[N + 1] : FinalMarginalSlope(t);
    const double nN = t.n[N];
    // With a final index of 1 and a slope of -0.1, the divisor is 0.02 for Longitudinal and -0.2
    // for Transverse.
    switch (table) {
    case ThirdOrderTable::Seidel: r.divisor = 1; break;
    case ThirdOrderTable::Longitudinal: r.divisor = 2 * nN * u * u; break;
    case ThirdOrderTable::Transverse: r.divisor = 2 * nN * u; break;
    }
    const double D = r.divisor;
    const double H = t.H;
    for (int k = 1; k <= t.surfaces; ++k) {
        const auto K = static_cast<std::size_t>(k);
        ThirdOrderRow row;
        row.surface = k;
        const double i = t.i[K], ib = t.ibar[K], b = t.B[K], bb = t.Bbar[K];
        const double ub = t.chief.u[K], ubNext = t.chief.u[K + 1];
        const double n0 = t.n[K - 1], n1 = t.n[K];
        row.term[kSpherical] = b * i * i;
        row.term[kComa] = b * i * ib;
        row.term[kAstigmatism] = b * ib * ib;
        // Distortion takes the chief ray's factor and adds a term for the change of its squared
        // slope; the three terms above use the marginal ray's factor.
        row.term[kDistortion] = bb * i * ib + H * (ub * ub - ubNext * ubNext);
        row.term[kPetzval] = PetzvalTerm(d, t, k);
        for (int j = 0; j < 5; ++j) {
            const auto J = static_cast<std::size_t>(j);
            row.shown[J] = checked::Quotient(row.term[J], D, "third-order divisor");
            // Sums collect the undivided terms; the divisor is applied once, in the sum row at the
            // end.
            r.sum[J] += row.term[J];
        }
        row.aspheric = IsAspheric(d, k);
        if (row.aspheric) {
            const double y = t.marginal.y[K], yb = t.chief.y[K];
            // With G = -0.000001 and indices 1 and 1.5, g is 0.000004, and a marginal height of 10
            // gives 0.04 for the first term. Each later term swaps one marginal height for a chief
            // height, so at a surface where the chief ray is at height 0 only the first remains.
            const double g = -8 * t.G[K] * (n1 - n0);
            row.asph = {g * y * y * y * y, g * y * y * y * yb, g * y * y * yb * yb,
                        g * y * yb * yb * yb};
            // The four entries must keep the order of the first four sums, to which they are added
            // by index. Petzval has no aspheric part.
            for (std::size_t j = 0; j < 4; ++j) {
                row.asphShown[j] = checked::Quotient(row.asph[j], D, "third-order divisor");
                r.sum[j] += row.asph[j];
            }
        }
        r.rows.push_back(row);
    }
    for (std::size_t j = 0; j < 5; ++j)
        checked::Finite(r.sum[j], "third-order sum");
    switch (table) {
    case ThirdOrderTable::Seidel: r.sumRow = r.sum; break;
    case ThirdOrderTable::Longitudinal:
        for (std::size_t j = 0; j < 5; ++j)
            r.sumRow[j] = r.sum[j] / D;
        // Only the sum row carries this factor of -3, as only the sum row changes sign for
        // Transverse. The rows hold plain quotients, so they do not add up to it: a Transverse sum
        // of 0.002 over -0.2 shows as 0.01 here but as -0.01 from the rows.
        r.sumRow[kComa] = -3 * r.sum[kComa] / D;
        break;
    case ThirdOrderTable::Transverse:
        for (std::size_t j = 0; j < 5; ++j)
            r.sumRow[j] = -r.sum[j] / D;
        break;
    }
    return r;
}

} // namespace voran
