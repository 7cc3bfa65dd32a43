/*
 * Lays out the mirror pair first, solves the meniscus against that pair's P and A, and then
 * resizes the secondary for the primary the meniscus calls for. Bar positions are applied to this
 * stored result to give five surfaces, which go into a design or into commit rows. The order
 * matters: the meniscus needs the pair's terms, and the final diameters need the solved DP and D1.
 */
#include "wizards/maksutov/maksutov_cassegrain.h"

#include <cmath>

#include "common/checked_math.h"
#include "common/number_text.h"
#include "model/design.h"
#include "wizards/houghton/houghton_corrector.h"

namespace voran {

TwoMirrorOptions MaksutovCassegrainLayout() {
    return {.layout = TwoMirrorLayout::Cassegrain,
            .secondaryDecimals = 3,
            .plate = SchmidtPlate::PlacedLater,
            .primaryFromCorrector = true,
            .obstructionOfPrimary = true};
}

MakCassPair SolveMakCassPair(const MakCassInputs& typed) {
    TwoMirrorInputs in;
    in.focalLength = std::fabs(typed.focalLength);
    in.primaryFocal = std::fabs(typed.primaryFocal);
    in.correctorDiameter = std::fabs(typed.correctorDiameter);
    // The primary's real diameter is unknown until the meniscus is solved, so the pair is first
    // laid out with the corrector's.
    in.diameter = in.correctorDiameter;
    // This is the one input that keeps its typed sign.
    in.primaryToFocus = typed.primaryToFocus;
    in.fieldDiameter = std::fabs(typed.fieldDiameter);
    MakCassPair p;
    p.pair = SolveTwoMirror(in, MaksutovCassegrainLayout());
    // The Houghton-Cassegrain's P and a: the same mirror pair behind a corrector.
    const HoughtonCassegrainCoefficients c = HoughtonCassegrainTerms(p.pair);
    p.P = c.P;
    p.A = c.a;
    return p;
}

MakCassMeniscus SolveMakCassMeniscus(const MakCassPair& pair, double n, double T) {
    const TwoMirrorInputs& in = pair.pair.inputs;
    MakCassMeniscus c;
    c.pair = pair;
    c.index = n;
    c.thickness = T;
    c.meniscus = SolveMeniscusCorrector(n, T, pair.pair.primaryFocal, in.correctorDiameter,
                                        in.fieldDiameter, pair.P, pair.A);
    // D2 and the obstruction of the primary the meniscus needs.
    TwoMirrorSolution sized = pair.pair;
    sized.primaryDiameter = c.meniscus.D1;
    sized = WithCorrectorAt(sized, c.meniscus.DP,
                            {.layout = TwoMirrorLayout::Cassegrain, .secondaryDecimals = 2});
    c.secondaryDiameter = sized.secondaryDiameter;
    c.obstruction = sized.obstruction;
    return c;
}

// The distance to the screen was made by a subtraction, so adding the parts back can leave a
// binary remainder; rounding restores the two-decimal distance.
double MakCassSurfaces::RoundedSum(double a, double b) { return RoundDecimals(a + b, 2); }

// With DP 450.25, S 200, distance 5 and separation 3, the secondary stands at -198.5, the screen
// 198.5 before the primary and the meniscus 455.25 - 198.5 = 256.75 before the screen. Moving the
// secondary therefore leaves the meniscus-primary distance unchanged.
MakCassSpacing MakCassSpacingAt(double DP, double S, int distance, int separation) {
    MakCassSpacing s;
    // Dividing by 2.0 keeps the half millimetre of odd bar positions, which integer division would
    // drop.
    s.primaryToSecondary = RoundDecimals(-S + separation / 2.0, 3);
    s.screenToPrimary = -s.primaryToSecondary;
    s.toScreen = RoundDecimals(DP + distance, 2) - s.screenToPrimary;
    return s;
}

MakCassSurfaces MakCassAt(const MakCassMeniscus& c, const MakCassBars& bars) {
    const TwoMirrorSolution& p = c.pair.pair;
    const MeniscusSolution& m = c.meniscus;
    // The rounded radii serve until the correction bar moves, the unrounded ones from then on,
    // even if it returns to its start.
    const MeniscusRadii r = bars.factorMoved
                                ? ExactMeniscusRadii(c.index, m.X, m.k, bars.factor / 10000.0)
                                : MeniscusRadiiAtFactor(c.index, m, bars.factor);
    const MakCassSpacing sp =
        MakCassSpacingAt(c.meniscus.DP, p.separation, bars.distance, bars.separation);
    MakCassSurfaces s;
    s.radius = {r.R1, r.R2, 0, p.primaryRadius() + bars.primary,
                p.secondaryRadius() + bars.secondary};
    s.r2Decimals = bars.factorMoved ? kDefaultDecimals : 3;
    s.shownRadius = {RoundDecimals(r.R1, 3), RoundDecimals(r.R2, s.r2Decimals)};
    // The path to the primary is positive and the path back to the secondary is its exact
    // negative, as both come from one rounded value.
    s.thickness = {MeniscusThicknessAt(c.thickness, bars.thickness), sp.toScreen,
                   sp.screenToPrimary, sp.primaryToSecondary, 0};
    return s;
}

void WriteMakCass(Design& d, const MakCassSurfaces& s) {
    WriteRadiiAndThicknesses(d, s.radius, s.thickness);
    // The sign flips at each mirror: the screen leaves it at +1, the primary makes it -1 and the
    // secondary restores +1.
    const double air[4] = {1, 1, -1, 1};
    for (int i = 2; i <= 5; ++i)
        for (int k = 1; k <= 3; ++k)
            d.setIndex(k, i, air[i - 2]);
}

PredesignCommit MakCassCommit(const MakCassMeniscus& c, const MakCassSurfaces& s, int medium,
                              double index) {
    const double h1 = c.primaryDiameter() / 2, h2 = c.secondaryDiameter / 2;
    PredesignCommit commit = MeniscusCommit(c.pair.pair.inputs.correctorDiameter / 2, s.shownRadius,
                                            {s.thickness[0], s.thickness[1]}, medium, index);
    // The screen takes the secondary's half-diameter, so it blocks the same patch of the incoming
    // beam. The rows follow the surface order of the radius and thickness arrays.
    commit.rows.insert(commit.rows.end(),
                       {{.halfDiameter = h2, .radius = 0, .thickness = s.thickness[2], .type = 4},
                        {.halfDiameter = h1,
                         .radius = s.radius[3],
                         .thickness = s.thickness[3],
                         .medium = PredesignMedium::AirBackward},
                        {.halfDiameter = h2, .radius = s.radius[4], .thickness = 0.0}});
    return commit;
}

} // namespace voran
