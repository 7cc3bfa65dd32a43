/*
 * Checks a pre-design with real rays at ten zone heights in three wavelength slots. PredesignCheck
 * works on local copies of the radii and indices, locates the exit pupil once from slot 1, then
 * lets TraceZones send the rays of each slot through TraceSphereRay, which leaves its outcome in
 * the kernel's registers. Slot 1 has to run first, because its height-1 ray sets the focus that
 * the aberrations of all three slots are measured from. A caught error ends the run and is
 * reported in the result beside the slots already stored.
 */
#include "wizards/objectives/zonal_check.h"

#include <cmath>

#include "common/checked_math.h"
#include "common/errors.h"
#include "model/first_order.h"
#include "model/kernel.h"

namespace voran {

namespace {

// One wavelength's zone results, element 0 the reference ray.
struct ZoneWork {
    std::array<double, kCheckZones + 1> A{}, B{}, C{}, D{}, E{};
};

// ExitPupilDistance divides by the radius, so a plane stored as 0 must become a finite sphere
// first. The sag this adds is negligible: at a height of 100 mm it is about 100 * 100 / (2 * 1e12)
// = 5e-9 mm.
double CheckRadius(double r) { return r == 0 ? kCheckPlaneRadius : r; }

// Distance of the exit pupil from the last surface: a paraxial ray of slot 1
// through the vertex of surface 1, at a slope of 0.1 degree.
double ExitPupilDistance(const TrialShape& s, const IndexColumn& slot1) {
    const char* what = "the exit-pupil ray";
    // Height 0 on surface 1 places the entrance pupil there. Heights and slopes of a paraxial ray
    // scale together, so the starting slope cancels in the final quotient.
    double y = 0, u = std::tan(0.1 * kRadiansPerDegree), yLast = 0;
    for (int i = 1; i <= s.surfaces; ++i) {
        const auto j = static_cast<std::size_t>(i);
        const double nb = slot1[j - 1], na = slot1[j];
        // Paraxial refraction: from index 1 into 1.5 at R = 100, a level ray at y = 10 leaves with
        // slope -0.5 * 10 / 150 = -0.0333.
        u = checked::Quotient(u * nb, na, what) -
            checked::Quotient((na - nb) * y, s.radius[j] * na, what);
        // Keeps the height on the surface itself. After the last surface y also includes the
        // transfer over that surface's thickness, which would shift the pupil.
        yLast = y;
        y = y + u * s.thickness[j];
    }
    return checked::Quotient(-yLast, u, what);
}

// The zones of one wavelength; the slot-1 pass (`reference`) sets the
// reference focus and focal length in `r` first.
ZoneWork TraceZones(Kernel& k, const TrialShape& s, const IndexColumn& index, double pupil, float h,
                    bool reference, PredesignCheckResult& r) {
    const char* what = "the zonal check";
    ZoneWork w;
    TraceSphereRay(k, s, index, 1);
    k.CurSurface = 0; // what fails from here on belongs to no surface
    const double lp = checked::Quotient(-k.MerQNext, std::sin(k.MerUPrime), what);
    const double mp = checked::Quotient(1, std::sin(k.MerU), what);
    // Must come before the differences below: slot 1 then gets B[0] = 0, while slots 2 and 3 get
    // their colour shift against slot 1's focus.
    if (reference) {
        r.ReferenceBfl = lp;
        r.FocalLength =
            checked::Finite(EffectiveFocalLength(1, std::tan(k.MerUPrime), k.CurIndexAfter), what);
    }
    w.B[0] = lp - r.ReferenceBfl;
    w.C[0] = -w.B[0] * std::tan(k.MerUPrime);
    w.A[0] = lp;
    // Zone heights by running sums, as the tables have always been made.
    const double step = 0.1 * static_cast<double>(h);
    double height = step;
    for (int z = 1; z <= kCheckZones; ++z) {
        TraceSphereRay(k, s, index, height);
        k.CurSurface = 0;
        const double l = checked::Quotient(-k.MerQNext, std::sin(k.MerUPrime), what);
        const double m = checked::Quotient(height, std::sin(k.MerU), what);
        // Compares the zone's m with that of the height-1 ray, corrected for the distances of both
        // foci from the pupil. Equal m and equal foci give 0; an m larger by 1 % at the same focus
        // gives 0.01.
        w.D[z] = checked::Quotient(m / mp * (lp - pupil), l - pupil, what) - 1;
        w.B[z] = l - r.ReferenceBfl;
        w.C[z] = -w.B[z] * std::tan(k.MerUPrime);
        w.E[z] = k.MerUPrime;
        w.A[z] = l;
        height += step;
    }
    return w;
}

} // namespace

void TraceSphereRay(Kernel& k, const TrialShape& shape, const IndexColumn& index, double q) {
    k.MerQ = q;
    k.MerU = 0;
    k.MerQNext = 0;
    k.MerUPrime = 0;
    k.CurSurfaceType = 1;
    for (int i = 1; i <= shape.surfaces; ++i) {
        const auto j = static_cast<std::size_t>(i);
        k.CurSurface = i;
        k.CurRadius = shape.radius[j];
        // Element 0 is not read here, but ExitPupilDistance does read it, which is why
        // PredesignCheck fills it with 1.
        k.CurIndexBefore = i == 1 ? 1 : index[j - 1];
        k.CurIndexAfter = index[j];
        k.CurDistance = shape.thickness[j];
        k.MeridionalSphereStep();
    }
}

PredesignCheckResult PredesignCheck(const Design& d, double zoneSemiAperture) {
    PredesignCheckResult r;
    const float h = static_cast<float>(zoneSemiAperture);
    std::array<IndexColumn, 3> index{};
    try {
        Kernel k(d);
        TrialShape s = ShapeOf(d);
        for (int i = 1; i <= s.surfaces; ++i) {
            const auto j = static_cast<std::size_t>(i);
            s.radius[j] = CheckRadius(s.radius[j]);
            index[0][j] = d.SurfaceIndexWL1[i];
            index[1][j] = d.SurfaceIndexWL2[i];
            index[2][j] = d.SurfaceIndexWL3[i];
        }
        for (IndexColumn& c : index)
            c[0] = 1;
        // Set before the pupil ray, so that its failure is charged to slot 1.
        r.failedSlot = 1;
        const double pupil = ExitPupilDistance(s, index[0]);
        for (int slot = 1; slot <= 3; ++slot) {
            r.failedSlot = slot;
            const ZoneWork w =
                TraceZones(k, s, index[static_cast<std::size_t>(slot - 1)], pupil, h, slot == 1, r);
            // Filled only after TraceZones has returned, so a slot that fails part way leaves its
            // tables at zero.
            ZoneTables& t = r.tables[static_cast<std::size_t>(slot - 1)];
            // Slot 1 is the reference: its zone 0 is its own focus.
            t.lsa[0] = slot == 1 ? 0 : w.B[0];
            t.transverse[0] = slot == 1 ? 0 : w.C[0];
            t.intercept[0] = w.A[0];
            for (int z = 1; z <= kCheckZones; ++z) {
                const auto j = static_cast<std::size_t>(z);
                t.lsa[j] = w.B[j];
                t.transverse[j] = w.C[j];
                t.osc[j] = w.D[j];
                t.finalU[j] = w.E[j];
                t.intercept[j] = w.A[j];
            }
            r.slotsDone = slot;
        }
        r.complete = true;
        r.failedSlot = 0;
    } catch (const RayError& e) {
        r.failedSurface = e.surface();
        r.failure = e.what();
    } catch (const MathError& e) {
        r.failedSurface = e.surface();
        r.failure = e.what();
    } catch (const IndexError& e) {
        r.failure = e.what();
    }
    return r;
}

} // namespace voran
