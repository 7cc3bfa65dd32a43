/*
 * Sizes the flat diagonal of a Newtonian reflector from four typed lengths, then lays the result
 * out as three surfaces. The solver keeps the inputs inside its solution, so the commit step needs
 * nothing else and reads a focal length already made positive.
 */
#include "wizards/reflector/newtonian.h"

#include <cmath>

#include "common/checked_math.h"
#include "wizards/common/predesign_input.h"

namespace voran {

NewtonianSolution SolveNewtonian(const NewtonianInputs& typed) {
    using namespace checked;
    using enum PredesignInput;
    NewtonianSolution s;
    s.inputs = typed;
    NewtonianInputs& in = s.inputs;
    in.focalLength = std::fabs(in.focalLength);
    const double f = in.focalLength, d1 = in.diameter, e = in.axisToFocus, df = in.fieldDiameter;
    s.apertureRatio = QuotientBy(f, d1, "the aperture ratio", {Diameter});
    // The aperture ratio is 0 only for F = 0.
    s.minorAxis = Finite(QuotientBy(e, s.apertureRatio, "the diagonal", {FocalLength}) + df -
                             QuotientBy(e * df, f, "the diagonal", {FocalLength}),
                         "the diagonal");
    s.majorAxis = s.minorAxis * 1.4142;
    // With F = 1000, D1 = 200, E = 150 and Df = 10 the minor axis is 30 + 10 - 1.5 = 38.5 and the
    // offset 38.5 * 161.5 / 3400, about 1.83.
    s.offset = QuotientBy(s.minorAxis * (d1 - s.minorAxis), 4 * (f - e), "the diagonal's offset",
                          {FocalLength, FocusDistance});
    // D1 = 0 has already thrown at the aperture ratio, so a plain division is enough here.
    s.obstruction = Finite(s.minorAxis / d1 * 100, "the obstruction");
    s.sagitta = QuotientBy((d1 / 2) * (d1 / 2), f * 4, "the sagitta", {FocalLength});
    return s;
}

PredesignCommit NewtonianCommit(const NewtonianSolution& s) {
    const double f = s.inputs.focalLength, d1 = s.inputs.diameter, e = s.inputs.axisToFocus;
    const double d2 = s.minorAxis;
    PredesignCommit c;
    c.mirrorsOnly = true;
    c.stopRow = 2;
    c.beamHalfDiameter = d1 / 2;
    // The screen stands half a minor axis in front of the diagonal: light travels F - E + D2 / 2
    // to the primary, then F - E back.
    c.rows = {
        {.halfDiameter = d2 / 2,
         .radius = 0,
         .thickness = (f - e) + d2 / 2,
         .medium = PredesignMedium::AirForward,
         .type = 4},
        {.halfDiameter = d1 / 2,
         .radius = -2 * f,
         .thickness = -(f - e),
         .medium = PredesignMedium::AirBackward,
         .type = 2,
         .conic = -1},
        {.halfDiameter = d2 / 2 * 1.4142,
         .radius = 0,
         .thickness = 0,
         .medium = PredesignMedium::AirForward,
         .type = 1,
         .tiltA = 45 * 3.14159265358979 / 180},
    };
    return c;
}

} // namespace voran
