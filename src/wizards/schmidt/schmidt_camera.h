// The Schmidt camera: a spherical mirror of radius -2 F1 with the corrector
// plate at its centre of curvature, the plate's back face the true Schmidt
// profile. The mirror is widened by the field so that the field's edge
// beams, which strike it off-centre, are not cut.
#pragma once

#include <string_view>

#include "wizards/common/commit_predesign.h"
#include "wizards/schmidt/schmidt_corrector.h"

namespace voran {

// The refusals of the corrector windows' typed values.
inline constexpr std::string_view kCorrectorIndexRefusal = "Invalid Index value!";
inline constexpr std::string_view kSchmidtZoneRefusal = "Min. value of Neutral Zone is 0.05";
// The smallest neutral zone a corrector window accepts, as a fraction of the radius.
inline constexpr double kMinNeutralZone = 0.05;

// Refuses an index below 1 and then a neutral zone |k| below 0.05 with
// InputError(kCorrectorIndexRefusal) or InputError(`zoneRefusal`).
void CheckCorrectorInputs(double n, double k, std::string_view zoneRefusal);

struct SchmidtCameraInputs {
    double focalLength = 0;       // F1; its sign is ignored
    double correctorDiameter = 0; // DC
    double fieldDiameter = 0;     // Df
    double thickness = 0;         // tc, the plate's
    double neutralZone = 0.866;   // k, a fraction of DC / 2
    double index = 0;             // n of the plate at the design wavelength
};

struct SchmidtCameraSolution {
    SchmidtCameraInputs inputs; // F1 made positive
    double apertureRatio = 0;   // F1 / DC
    double mirrorDiameter = 0;  // D1 = DC + 2 Df
    double mirrorDistance = 0;  // 2 F1, plate to mirror
    double zoneHeight = 0;      // k DC / 2
    SchmidtCorrector corrector; // P = 1
    double vertexRadius = 0;    // 1 / (2 c)
    double edgeSag = 0;         // z(DC / 2)
};

// Throws InputError for a refused index or neutral zone (CheckCorrectorInputs)
// and MathError for inputs without a camera (F1 = 0, DC = 0, n = 1, a zone
// beyond the mirror's reach), a PredesignInputError naming the box for the
// first three.
SchmidtCameraSolution SolveSchmidtCamera(const SchmidtCameraInputs& in);

// The plate (the stop), its aspheric back face and the mirror. `medium` is
// the corrector's medium code (a catalog's, or 4 for a typed index) and
// `index` its index at the design wavelength.
PredesignCommit SchmidtCameraCommit(const SchmidtCameraSolution& s, int medium, double index);

// The start of every corrector design's commit: the plate's plane front face
// of diameter `dc` and thickness `tc`, the stop, filling the entrance beam,
// of `medium` with `index`.
PredesignCommit CorrectorCommit(double dc, double tc, int medium, double index);

} // namespace voran
