// The worked objectives as designs, thick and ready to check or trace: the
// BK7/F2 doublet and the N-PK52A/N-KZFS11/N-F2 triplet, F 800, D 100,
// edge 3, centre 6, the gaps at contact.
#pragma once

#include <vector>

#include "wizards/objectives/objective_glass.h"
#include "wizards/objectives/objective_solve.h"
#include "wizards/objectives/objective_thickness.h"

namespace voran::test {

struct ObjectiveDesign {
    Design d;
    std::vector<LensIndices> lenses;
    std::vector<double> radii;
};

inline ObjectiveDesign ThickObjective(const std::vector<LensIndices>& lenses,
                                      const std::vector<double>& radii) {
    ObjectiveDesign o{Design{}, lenses, radii};
    WriteObjectiveSurfaces(o.d, 100, lenses, radii);
    WriteObjectiveThicknesses(
        o.d,
        ComputeObjectiveThicknesses(100, radii, 3, 6, std::vector<double>(lenses.size() - 1, 0.0)));
    return o;
}

inline ObjectiveDesign Bk7F2Doublet() {
    const LensIndices A = SchottIndices("BK7"), B = SchottIndices("F2");
    return ThickObjective({A, B}, SolveAplanaticDoublet(800, 100, A, B).solution->radii);
}

inline ObjectiveDesign ApochromaticTripletDesign() {
    const LensIndices A = SchottIndices("N-PK52A"), B = SchottIndices("N-KZFS11"),
                      C = SchottIndices("N-F2");
    return ThickObjective({A, B, C}, SolveApochromaticTriplet(800, 100, A, B, C).solution->radii);
}

} // namespace voran::test
