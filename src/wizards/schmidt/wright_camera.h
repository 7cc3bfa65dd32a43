// The Wright camera: a Schmidt plate at a chosen distance DP from a conic
// mirror of radius -2 F1. Moving the plate in from the centre of curvature
// brings coma; a plate of power P = 2 F1 / DP and a mirror of conic
// K = P - 1 cancel it and, with the plate at the focus (P = 2, an oblate
// spheroid K = 1), flatten the field. A flat diagonal at E from the axis
// sends the image out of the beam; it is sized here, not committed.
#pragma once

#include <string_view>

#include "wizards/common/commit_predesign.h"
#include "wizards/schmidt/schmidt_corrector.h"

namespace voran {

inline constexpr std::string_view kWrightZoneRefusal = "Change the value of Neutral Zone position";
// A corrector power of 0 (an empty "Actual" box) leaves the plate no vertex radius.
inline constexpr std::string_view kCorrectorPowerRefusal = "Invalid Corrector Power value!";

struct WrightCameraInputs {
    double focalLength = 0;       // F1; its sign is ignored
    double correctorDiameter = 0; // DC
    double fieldDiameter = 0;     // Df
    double axisToFocus = 0;       // E, optical axis to the focal plane
    double plateDistance = 0;     // DP, corrector to mirror
    double thickness = 0;         // tc, the plate's
    double neutralZone = 0.866;   // k, a fraction of DC / 2
    double index = 0;             // n of the plate at the design wavelength
};

struct WrightCameraSolution {
    WrightCameraInputs inputs;  // F1 made positive
    double ratio = 0;           // DP / F1 rounded to 3 decimals
    double referencePower = 0;  // 2 / ratio
    double conic = 0;           // K = 2 / ratio - 1, rounded to 4 decimals
    double apertureRatio = 0;   // F1 / DC
    double mirrorDiameter = 0;  // D1 = DC + Df DP / F1
    double minorAxis = 0;       // D2 of the diagonal, rounded to 2 decimals
    double decentering = 0;     // the diagonal's
    double zoneHeight = 0;      // k DC / 2
    SchmidtCorrector corrector; // P = 1
    ScaledCorrector shown;      // at the reference power
};

// Throws InputError for a refused index or neutral zone and MathError for
// inputs without a camera (F1 = 0, DC = 0, DP = 0, F1 = E, n = 1, a zone
// beyond the mirror's reach), a PredesignInputError naming the boxes for
// all but the last.
WrightCameraSolution SolveWrightCamera(const WrightCameraInputs& in);

// The plate (the stop) with its back face at corrector power `power`, and
// the conic mirror. Throws InputError(kCorrectorPowerRefusal) for a power of
// 0 or one that is not a number, MathError for a profile out of range.
PredesignCommit WrightCameraCommit(const WrightCameraSolution& s, double power, int medium,
                                   double index);

} // namespace voran
