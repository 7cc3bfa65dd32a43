// What follows every change of an objective's radii: the lens thicknesses and
// air gaps from the sags over the diameter (one rule for any number of
// lenses), the writing of the objective into the design arrays, and the trace
// of its thick-lens focal length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/design.h"
#include "wizards/objectives/objective_solve.h"

namespace voran {

inline constexpr std::string_view kRadiusTooShort = "Error! Curvature radius are too short";
inline constexpr std::string_view kDoubletThicknessFailure = "ERROR!";
inline constexpr std::string_view kTripletThicknessFailure = "ERROR !change parameters";

struct ObjectiveThicknesses {
    std::vector<double> lenses; // axial thickness of each lens, mm, 4 decimals
    std::vector<double> gaps;   // air between lens i and i + 1, mm
    // The first surface (1-based) whose |R| is below the diameter; 0 when none.
    int shortRadius = 0;
    // Thickness(1..2n): lens, gap, lens, ..., lens, 0 (the image distance is
    // only shown as the back focus).
    std::vector<double> column() const;
};

// From radii R1..R2n (lens i has faces 2i-1 and 2i) and their sags over the
// diameter D (LensSag): a lens whose front sag is below its back sag is
// negative and gets the centre thickness `centre`; any other gets
// `edge` + s(front) - s(back), so a lens of equal sags gets the edge
// thickness. Both to 4 decimals. A gap whose front sag exceeds the next
// lens's has the lenses touch at the rim (the sag difference to 4 decimals);
// otherwise they touch on the axis (0). `gapOffsets` (mm, one per gap) are
// added. Throws MathError for a radius of 0 or |R| < D/4; nothing is
// computed then.
ObjectiveThicknesses ComputeObjectiveThicknesses(double D, const std::vector<double>& radii,
                                                 double edge, double centre,
                                                 const std::vector<double>& gapOffsets);

// Why an objective of diameter D with radii R1..R2n cannot be built: the
// surfaces whose |R| is below the semi-aperture D/2 cannot span the lens
// ("Error! Curvature radius are too short: R2 and R4 are shorter than the
// semi-aperture 65 mm"). Empty when every surface can.
std::string ObjectiveBuildProblem(double D, const std::vector<double>& radii);

// Writes an objective of n lenses into `d`: SurfaceCount 2n, HalfDiameter(1)
// D/2, each lens's indices at slots 1..3 on its front face and air behind
// it, and the radii. The thicknesses are written by WriteObjectiveThicknesses.
void WriteObjectiveSurfaces(Design& d, double D, const std::vector<LensIndices>& lenses,
                            const std::vector<double>& radii);
void WriteObjectiveThicknesses(Design& d, const ObjectiveThicknesses& t);

struct ObjectiveFocus {
    double ReferenceBfl = 0; // from the last surface, mm
    double FocalLength = 0;  // -1 / sin U' of a height-1 ray, mm
    double FocalRatio = 0;   // |FocalLength| / (2 HalfDiameter(1))
};

// Traces a real ray of height 1 parallel to the axis through surfaces
// 1..SurfaceCount of `d` as spheres at slot 1. Throws the kernel's errors
// (naming the surface a ray misses) and MathError; `d` is not written.
ObjectiveFocus TraceFocalLength(const Design& d);

} // namespace voran
