/*
 * Solves the Schmidt-Cassegrain designs and turns a solution into rows for the commit. With
 * spherical mirrors, SolveSchmidtCassegrain picks the layout, solves the mirror pair, then shapes
 * the plate from the pair's primary and reference power. The aspheric path starts from a pair
 * already solved, and SolveCompactPlate derives three plate powers with their conics for one plate
 * distance. Both solutions keep the plate at power 1 beside its scaled form, so a commit can apply
 * another power without solving again. Both commits end in FiveSurfaces, which fixes the row
 * order.
 */
#include "wizards/schmidt/schmidt_cassegrain.h"

#include <cmath>
#include <string>

#include "common/checked_math.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "wizards/common/predesign_input.h"
#include "wizards/schmidt/schmidt_camera.h"

namespace voran {

namespace {

using namespace checked;

// The plate (the stop, `aperture` wide) with its back face `plate`, DP before
// the primary; the secondary's shadow where the secondary stands, S before
// the primary; the primary and the secondary with `conics`.
PredesignCommit FiveSurfaces(const TwoMirrorSolution& pair, double aperture, double thickness,
                             double plateDistance, const ScaledCorrector& plate,
                             const MirrorConics& conics, int medium, double index) {
    const double sep = pair.separation, d2 = pair.secondaryDiameter;
    PredesignCommit c = CorrectorCommit(aperture, thickness, medium, index);
    // The thicknesses are signed steps along the axis. With DP = 420 and S = 400 the four rows
    // added here hold 20, 400, -400 and 0: the first two add up to DP, and the third leads back to
    // the plane of the shadow.
    c.rows.push_back({.halfDiameter = aperture / 2,
                      .radius = plate.radius,
                      .thickness = plateDistance - sep,
                      .medium = PredesignMedium::AirForward,
                      .type = 3,
                      .conic = -1,
                      .coefA4 = plate.A4,
                      .coefA6 = plate.A6});
    c.rows.push_back({.halfDiameter = d2 / 2,
                      .radius = 0,
                      .thickness = sep,
                      .medium = PredesignMedium::AirForward,
                      .type = 4});
    // The type follows from whether a conic is present, not from its value: a conic that rounds to
    // 0 still gives type 2, an absent one type 1.
    c.rows.push_back({.halfDiameter = pair.primaryDiameter / 2,
                      .radius = pair.primaryRadius(),
                      .thickness = -sep,
                      .medium = PredesignMedium::AirBackward,
                      .type = conics.primary ? 2 : 1,
                      .conic = conics.primary.value_or(0)});
    c.rows.push_back({.halfDiameter = d2 / 2,
                      .radius = pair.secondaryRadius(),
                      .thickness = 0,
                      .medium = PredesignMedium::AirForward,
                      .type = conics.secondary ? 2 : 1,
                      .conic = conics.secondary.value_or(0)});
    return c;
}

// The range check comes before the rounding, so a conic that overflowed is reported under `what`.
double Rounded5(double v, const char* what) { return RoundDecimals(Finite(v, what), 5); }

} // namespace

// --- spherical mirrors

TwoMirrorOptions SchmidtCassegrainLayout(SchmidtCassegrainKind kind) {
    switch (kind) {
    case SchmidtCassegrainKind::Baker:
        return {.layout = TwoMirrorLayout::FlatField,
                .plate = SchmidtPlate::ThirdOrder,
                .primaryFromCorrector = true,
                .primaryDecimals = 2};
    case SchmidtCassegrainKind::Monocentric:
        return {.layout = TwoMirrorLayout::Monocentric,
                .plate = SchmidtPlate::ThirdOrder,
                .primaryFromCorrector = true};
    case SchmidtCassegrainKind::CompactSpherical: break;
    }
    return {.layout = TwoMirrorLayout::Cassegrain,
            .secondaryDecimals = 3,
            .plate = SchmidtPlate::NearSecondary};
}

SchmidtCassegrainSolution SolveSchmidtCassegrain(SchmidtCassegrainKind kind,
                                                 const SchmidtCassegrainInputs& typed) {
    // An empty index box would otherwise give a plate of the wrong sign.
    if (!(typed.index >= 1)) throw InputError(std::string(kCorrectorIndexRefusal));
    SchmidtCassegrainSolution s;
    s.kind = kind;
    s.inputs = typed;
    // The other kinds keep the signs as typed, so a negative k gives them a negative zone height.
    if (kind == SchmidtCassegrainKind::Monocentric) {
        s.inputs.neutralZone = std::fabs(typed.neutralZone);
        s.inputs.thickness = std::fabs(typed.thickness);
    }
    const bool compact = kind == SchmidtCassegrainKind::CompactSpherical;
    // The one typed diameter goes into one of two slots and the other gets 0: D1 for the compact
    // design, DC for the other two, whose primary is sized from the plate.
    TwoMirrorInputs pair{.focalLength = typed.focalLength,
                         .primaryFocal = typed.primaryFocal,
                         .diameter = compact ? typed.diameter : 0,
                         .primaryToFocus = typed.primaryToFocus,
                         .fieldDiameter = typed.fieldDiameter,
                         .correctorDiameter = compact ? 0 : typed.diameter};
    s.pair = SolveTwoMirror(pair, SchmidtCassegrainLayout(kind));
    // The neutral zone refers to the primary, which may be wider than the plate.
    s.profile = SchmidtCorrectorProfile(s.pair.primaryFocal, s.pair.primaryDiameter,
                                        s.inputs.neutralZone, typed.index, s.pair.referencePower);
    return s;
}

// Scales the plate of power 1, not s.profile.scaled, which already contains the reference power
// and would apply it twice.
ScaledCorrector EffectivePlate(const SchmidtCassegrainSolution& s, double typedPower) {
    return ScaleCorrector(s.profile.plate, typedPower != 0 ? typedPower : s.pair.referencePower);
}

PredesignCommit SchmidtCassegrainCommit(const SchmidtCassegrainSolution& s, double typedPower,
                                        int medium, double index) {
    // The empty conics make both mirrors spheres.
    return FiveSurfaces(s.pair, s.aperture(), s.inputs.thickness, s.pair.plateDistance,
                        EffectivePlate(s, typedPower), {}, medium, index);
}

// --- the compact design with aspheric mirrors

TwoMirrorOptions CompactAsphericLayout() {
    return {.layout = TwoMirrorLayout::Cassegrain,
            .secondaryDecimals = 3,
            .plate = SchmidtPlate::Typed};
}

CompactPlateSolution SolveCompactPlate(const TwoMirrorSolution& pair,
                                       const CompactPlateInputs& typed) {
    // The negated comparison also refuses a NaN, which a plain "less than" test would let through.
    if (!(std::fabs(typed.neutralZone) >= kMinNeutralZone))
        throw InputError(std::string(kSchmidtZoneRefusal));
    if (!(typed.index >= 1)) throw InputError(std::string(kCorrectorIndexRefusal));
    CompactPlateSolution s;
    s.inputs = typed;
    s.inputs.plateDistance = std::fabs(typed.plateDistance);
    // The three designs share two relations, a spherical mirror counting as conic 0: K1 = qo (M +
    // K2) + P - 1 and P delta = T + qi (M + K2). Two designs set K1 or K2 to 0 and solve for the
    // rest; the third keeps both and adds V (M + K2) + P delta^2 = U. A change to one closed form
    // has to keep these in step.
    const double M = pair.M, qo = pair.qOuter, qi = pair.qInner, T = pair.T, U = pair.U, V = pair.V;
    const char* what = "the plate's power";
    const double delta = Quotient(s.inputs.plateDistance, pair.primaryFocal, what);

    CompactDesignSolution& sec =
        s.designs[static_cast<std::size_t>(CompactDesign::AsphericSecondary)];
    // With K1 = 0 the shared relations give P and K2 over this one denominator.
    const double den = qi + delta * qo;
    sec.power = Quotient(qi + T * qo, den, what);
    sec.conics.secondary = Rounded5(Quotient(delta - delta * M * qo - T - M * qi, den, what), what);

    CompactDesignSolution& prim =
        s.designs[static_cast<std::size_t>(CompactDesign::AsphericPrimary)];
    // delta = DP / F1 is 0 only for DP = 0, F1 being the pair's.
    const std::vector<PredesignInput> atDP = {PredesignInput::CorrectorDistance};
    // With K2 = 0 the power follows directly and K1 is P - 1 + M qo. For T + M qi = 0.9, delta =
    // 0.6 and M qo = 0.5, P is 1.5 and K1 is (0.9 - 0.6 + 0.3) / 0.6 = 1.
    prim.power = QuotientBy(T + M * qi, delta, what, atDP);
    prim.conics.primary =
        Rounded5(QuotientBy(T + M * qi - delta + delta * M * qo, delta, what, atDP), what);

    CompactDesignSolution& both = s.designs[static_cast<std::size_t>(CompactDesign::BothAspheric)];
    // The aspheric primary's division by delta has already refused DP = 0 and named its box, so a
    // plain Quotient is enough here. Keep that design ahead of this one.
    both.power = Quotient(T * V + U * qi, delta * (V + delta * qi), what);
    // K1 follows from the unrounded K2.
    const double k2 = Quotient(U - M * qi * delta - T * delta - M * V, V + qi * delta, what);
    both.conics.primary = Rounded5(qo * (M + k2) + both.power - 1, what);
    both.conics.secondary = Rounded5(k2, what);

    // The plate depends on the primary, k and n but not on DP or the conics, so one solve serves
    // all three designs.
    s.plate = SolveSchmidtCorrector(pair.primaryFocal, pair.primaryDiameter, typed.neutralZone,
                                    typed.index);
    // A design whose c P is 0 throws here and fails the whole call, even if the other two have a
    // radius.
    for (CompactDesignSolution& d : s.designs)
        d.atReference = ScaleCorrector(s.plate, d.power);
    return s;
}

PredesignCommit CompactSchmidtCassegrainCommit(const TwoMirrorSolution& pair,
                                               const CompactPlateSolution& plate,
                                               CompactDesign design, double typedPower, int medium,
                                               double index) {
    const CompactDesignSolution& d = plate.design(design);
    ScaledCorrector p = d.atReference;
    // The radius stays that of the reference power whatever the power typed.
    p.radius = Quotient(1, 2 * d.atReference.c, "the corrector's radius");
    // The typed power multiplies the terms of the plate of power 1: with a reference of 1.5 and
    // 1.2 typed, A4 is 1.2 times the true term, not 1.8 times. p.c stays at the reference, and
    // FiveSurfaces does not read it.
    if (typedPower != 0) {
        p.A4 = Finite(plate.plate.A4 * typedPower, "the corrector power");
        p.A6 = Finite(plate.plate.A6 * typedPower, "the corrector power");
    }
    // The plate is as wide as the primary in this design, so D1 is passed as the aperture.
    return FiveSurfaces(pair, pair.primaryDiameter, plate.inputs.thickness,
                        plate.inputs.plateDistance, p, d.conics, medium, index);
}

} // namespace voran
