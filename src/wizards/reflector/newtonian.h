// The Newtonian reflector: a paraboloidal primary and a flat diagonal that
// throws the focus E to the side of the tube's axis. The diagonal is sized
// to pass the full cone for a field of diameter Df.
#pragma once

#include "wizards/common/commit_predesign.h"

namespace voran {

struct NewtonianInputs {
    double focalLength = 0;   // F, the primary's; its sign is ignored
    double diameter = 0;      // D1, the primary's
    double axisToFocus = 0;   // E, from the primary's axis to the focal plane
    double fieldDiameter = 0; // Df, fully illuminated in the focal plane
};

struct NewtonianSolution {
    NewtonianInputs inputs;   // F made positive
    double apertureRatio = 0; // F / D1
    double minorAxis = 0;     // D2 = Df + (D1 - Df) E / F
    double majorAxis = 0;     // D3 = 1.4142 D2
    double offset = 0;        // Dx, the diagonal's shift away from the focuser
    double obstruction = 0;   // 100 D2 / D1, percent
    double sagitta = 0;       // (D1 / 2)^2 / 4F
};

// Throws MathError for inputs with no solution (D1 = 0, F = 0, F = E): a
// PredesignInputError naming them.
NewtonianSolution SolveNewtonian(const NewtonianInputs& in);

// Obstruction screen, primary (the stop), diagonal tilted 45 degrees.
PredesignCommit NewtonianCommit(const NewtonianSolution& s);

} // namespace voran
