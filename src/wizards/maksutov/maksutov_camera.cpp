/*
 * Carries the camera from the typed boxes to a design: the meniscus is solved once, bar positions
 * are applied to that solve to give three surfaces, and the surfaces are then written into a
 * design or turned into commit rows. The bars never alter the solve, so the same solve and
 * positions give the same surfaces again. Traced and shown radii are kept side by side because
 * they can differ in digits.
 */
#include "wizards/maksutov/maksutov_camera.h"

#include <cmath>

#include "common/checked_math.h"
#include "common/number_text.h"
#include "model/design.h"
#include "wizards/common/predesign_input.h"

namespace voran {

// The start position 9750 gives a correction factor of 0.975.
MeniscusRadii MeniscusRadiiAtFactor(double n, const MeniscusSolution& m, int position) {
    return MeniscusRadiiFor(n, m.X, m.k, position / 10000.0);
}

double MeniscusThicknessAt(double T, int position) { return T + 0.1 * position; }

MaksutovCamera SolveMaksutovCamera(const MaksutovCameraInputs& typed) {
    MaksutovCamera c;
    c.in = typed;
    c.in.focalLength = std::fabs(typed.focalLength);
    c.in.correctorDiameter = std::fabs(typed.correctorDiameter);
    // A corrector of no diameter lets no light in: the aperture ratio F1 / DC,
    // the zones of the check and the commit's half-diameters have no value.
    QuotientBy(c.in.focalLength, c.in.correctorDiameter, "the aperture ratio",
               {PredesignInput::CorrectorDiameter});
    c.meniscus = SolveMeniscusCorrector(c.in.index, c.in.thickness, c.in.focalLength,
                                        c.in.correctorDiameter, c.in.fieldDiameter, 1, 2);
    return c;
}

MaksutovCameraSurfaces MaksutovCameraAt(const MaksutovCamera& c, const MaksutovCameraBars& bars) {
    const MeniscusSolution& m = c.meniscus;
    MaksutovCameraSurfaces s;
    // Until the correction bar moves, the radii traced are the rounded ones; afterwards they are
    // unrounded, and only the shown copies are cut to decimals.
    const MeniscusRadii r = bars.factorMoved
                                ? ExactMeniscusRadii(c.in.index, m.X, m.k, bars.factor / 10000.0)
                                : MeniscusRadiiAtFactor(c.in.index, m, bars.factor);
    // The focal length is positive here, so the mirror radius is negative and a positive offset
    // shortens it: F1 = 500 with the bar at 10 gives -990.
    s.radius = {r.R1, r.R2, -2 * c.in.focalLength + bars.mirror};
    s.r2Decimals = bars.factorMoved ? kDefaultDecimals : 3;
    s.shownRadius = {RoundDecimals(r.R1, 3), RoundDecimals(r.R2, s.r2Decimals)};
    s.thickness = {MeniscusThicknessAt(c.in.thickness, bars.thickness),
                   RoundDecimals(m.DP + bars.distance, 2), 0};
    const double mirrorFocal = std::fabs(s.radius[2]) / 2;
    // The mirror grows by the field's spread over the solved DP: DC 150, Df 20, DP 900 and a focal
    // length of 500 give 150 + 36 = 186. The distance bar does not enter, while the mirror bar
    // does, through the focal length.
    s.mirrorDiameter = RoundDecimals(
        checked::Finite(c.in.correctorDiameter +
                            checked::Quotient(c.in.fieldDiameter * m.DP, mirrorFocal, "D1"),
                        "D1"),
        2);
    return s;
}

void WriteMaksutovCamera(Design& d, const MaksutovCameraSurfaces& s) {
    WriteRadiiAndThicknesses(d, s.radius, s.thickness);
    // Surface 1's index is not touched, so the glass must be put into the design separately. The
    // index turns negative after the mirror because light then runs backward.
    for (int k = 1; k <= 3; ++k) {
        d.setIndex(k, 2, 1.0);
        d.setIndex(k, 3, -1.0);
    }
}

PredesignCommit MeniscusCommit(double h, const std::array<double, 2>& radius,
                               const std::array<double, 2>& thickness, int medium, double index) {
    PredesignCommit commit;
    commit.corrector = "meniscus";
    commit.stopRow = 1;
    commit.beamHalfDiameter = h;
    commit.glassCatalog = medium;
    commit.index = index;
    // The first row's medium is the glass, either typed or from a catalog; the second row names no
    // medium and keeps the row's default.
    commit.rows = {
        {.halfDiameter = h,
         .radius = radius[0],
         .thickness = thickness[0],
         .medium = medium == static_cast<int>(MediumCode::Direct) ? PredesignMedium::Direct
                                                                  : PredesignMedium::Glass},
        {.halfDiameter = h, .radius = radius[1], .thickness = thickness[1]},
    };
    return commit;
}

PredesignCommit MaksutovCameraCommit(const MaksutovCamera& c, const MaksutovCameraSurfaces& s,
                                     int medium, double index) {
    PredesignCommit commit = MeniscusCommit(c.in.correctorDiameter / 2, s.shownRadius,
                                            {s.thickness[0], s.thickness[1]}, medium, index);
    // The mirror must come after the two meniscus rows, since row order is surface order.
    commit.rows.push_back({.halfDiameter = s.mirrorDiameter / 2,
                           .radius = s.radius[2],
                           .thickness = 0.0,
                           .medium = PredesignMedium::AirBackward});
    return commit;
}

} // namespace voran
