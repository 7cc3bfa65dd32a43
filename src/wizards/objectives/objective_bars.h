// The optimisation bars of the objective designers. A bar's position is an
// offset from the last calculation: the R1 bar adds whole millimetres to the
// calculated R1, a ratio bar adds 1/3000 to the calculated R3/R2 (R5/R4), a
// power bar a step to the calculated power ratio of a lens to the one before
// it, and an air-gap bar 0.05 mm to a gap. Moving a bar back to 0 undoes it.
//
// The radii follow one chain from the front: each lens keeps its total
// curvature (its back radius follows its front), and each lens's front radius
// is the calculated ratio to the radius before it, with its bar's offset.
// A bar recomputes the chain from the first radius it changes, reading the
// other bars as they stand and the radii and powers the bars before it left.
#pragma once

#include <array>
#include <vector>

#include "wizards/objectives/objective_solve.h"

namespace voran {

// The radius ratio step and the air-gap step of the bars.
inline constexpr double kRatioBarSteps = 3000;
inline constexpr double kGapBarSteps = 20; // 0.05 mm a step
// The power ratio step: the doublet's bar is as fine as its ratio bar, the
// triplet's coarser.
inline constexpr double kDoubletPowerSteps = 3000;
inline constexpr double kTripletPowerSteps = 2000;

// What the calculation fixes for the bars: its solution and each lens's
// slot-1 index.
struct ObjectiveBases {
    ObjectiveSolution solution;
    std::vector<double> indices;
    double powerSteps = kDoubletPowerSteps;
    std::size_t lenses() const { return solution.powers.size(); }
};

// What the bars change: radii R1..R2n, the lens powers and the lens total
// curvatures power / (n - 1).
struct ObjectiveShape {
    std::vector<double> radii, powers, curvatures;
    double focalLength(std::size_t lens) const { return 1 / powers.at(lens); }
};
// The calculation's shape.
ObjectiveShape StartShape(const ObjectiveSolution& s);

// Bar positions. Element k of the pairs belongs to the gap, ratio or power
// between lens k + 1 and lens k + 2; a doublet uses element 0 only.
struct ObjectiveBarPositions {
    int r1 = 0;
    std::array<int, 2> gaps{}, ratios{}, powers{};
};

enum class ObjectiveBarKind { R1, Gap, Ratio, Power };
struct ObjectiveBar {
    ObjectiveBarKind kind;
    int pair = 0; // for Gap, Ratio and Power: 0 or 1
};

// The shape once `moved` stands where `bars` says, from `current`. Throws
// MathError (a radius of 0 on the way, an overflow); nothing is changed then.
ObjectiveShape MoveObjectiveBar(const ObjectiveBases& b, const ObjectiveShape& current,
                                const ObjectiveBarPositions& bars, ObjectiveBar moved);

// The air-gap offsets of the bars, mm, one per gap of an objective of `lenses`.
std::vector<double> GapOffsets(const ObjectiveBarPositions& bars, std::size_t lenses);

} // namespace voran
