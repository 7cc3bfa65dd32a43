/*
 * Solves the Schmidt camera in closed form and turns the result into surface rows for the lens
 * data. The solver checks the typed values, derives the layout and then the plate, and keeps the
 * corrected inputs in the solution, so the commit needs nothing but that solution and the glass.
 * CorrectorCommit lays down the plate's front face as the first row, and a design's own surfaces
 * are appended after it in the order light meets them.
 */
#include "wizards/schmidt/schmidt_camera.h"

#include <cmath>
#include <string>

#include "common/checked_math.h"
#include "common/errors.h"
#include "model/design.h"
#include "wizards/common/predesign_input.h"

namespace voran {

void CheckCorrectorInputs(double n, double k, std::string_view zoneRefusal) {
    // Written as a negated comparison so that NaN is refused too. An index of exactly 1 passes
    // here and fails later in the solver, as such a plate cannot bend light.
    if (!(n >= 1)) throw InputError(std::string(kCorrectorIndexRefusal));
    if (!(std::fabs(k) >= kMinNeutralZone)) throw InputError(std::string(zoneRefusal));
}

// For F1 = -400, DC = 200, Df = 25 and k = 0.866 the focal length becomes 400, the aperture ratio
// 2, the mirror's diameter 250, its distance 800 and the zone's height 86.6.
SchmidtCameraSolution SolveSchmidtCamera(const SchmidtCameraInputs& typed) {
    using namespace checked;
    CheckCorrectorInputs(typed.index, typed.neutralZone, kSchmidtZoneRefusal);
    SchmidtCameraSolution s;
    s.inputs = typed;
    // A reference into the solution, so the sign removed below is also gone from the inputs the
    // commit reads.
    SchmidtCameraInputs& in = s.inputs;
    in.focalLength = std::fabs(in.focalLength);
    const double f1 = in.focalLength, dc = in.correctorDiameter;
    s.apertureRatio = QuotientBy(f1, dc, "the aperture ratio", {PredesignInput::CorrectorDiameter});
    s.mirrorDiameter = Finite(dc + 2 * in.fieldDiameter, "the mirror's diameter");
    s.mirrorDistance = 2 * f1;
    s.zoneHeight = in.neutralZone * (dc / 2);
    // The plate's mirror: a zero focal length is the box's.
    s.corrector = Blaming(IfZero(f1, {PredesignInput::FocalLength}),
                          [&] { return SolveSchmidtCorrector(f1, dc, in.neutralZone, in.index); });
    // Taken at power 1, to agree with the coefficients, which are used as solved.
    s.vertexRadius = ScaleCorrector(s.corrector, 1).radius;
    const SchmidtCorrector& p = s.corrector;
    s.edgeSag = Finite(CorrectorSag(p.c, p.A4, p.A6, dc / 2), "the edge sagitta");
    return s;
}

PredesignCommit CorrectorCommit(double dc, double tc, int medium, double index) {
    PredesignCommit c;
    // Rows count from 1 here: the stop is the front face pushed below, so nothing may be inserted
    // before it.
    c.stopRow = 1;
    c.beamHalfDiameter = dc / 2;
    c.glassCatalog = medium;
    c.index = index;
    const bool typed = medium == static_cast<int>(MediumCode::Direct);
    c.rows.push_back({.halfDiameter = dc / 2,
                      .radius = 0,
                      .thickness = tc,
                      .medium = typed ? PredesignMedium::Direct : PredesignMedium::Glass,
                      .type = 1});
    return c;
}

PredesignCommit SchmidtCameraCommit(const SchmidtCameraSolution& s, int medium, double index) {
    const double f1 = s.inputs.focalLength, dc = s.inputs.correctorDiameter;
    const SchmidtCorrector& p = s.corrector;
    PredesignCommit c = CorrectorCommit(dc, s.inputs.thickness, medium, index);
    // With a conic of -1 the base surface is the parabola r^2 / (2R); as R is 1 / (2c), that gives
    // exactly c r^2, to which A4 and A6 add their terms.
    c.rows.push_back({.halfDiameter = dc / 2,
                      .radius = s.vertexRadius,
                      .thickness = 2 * f1,
                      .medium = PredesignMedium::AirForward,
                      .type = 3,
                      .conic = -1,
                      .coefA4 = p.A4,
                      .coefA6 = p.A6});
    // The radius equals the distance just travelled, with the opposite sign, so the centre of
    // curvature falls on the plate's back face: for F1 = 400, 800 forward and a radius of -800.
    // The air after it is the backward one because the mirror reverses the beam.
    c.rows.push_back({.halfDiameter = s.mirrorDiameter / 2,
                      .radius = -2 * f1,
                      .thickness = 0,
                      .medium = PredesignMedium::AirBackward,
                      .type = 1});
    return c;
}

} // namespace voran
