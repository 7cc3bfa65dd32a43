// Field curvature and astigmatism at one wavelength: for eleven field points
// from near the axis to the full field, the real chief ray through the centre
// of the paraxial entrance pupil and two neighbours 0.0005 mm off it, one in
// the meridian and one across it, traced without vignetting to a flat image
// plane; where each neighbour crosses the chief ray are the tangential and
// sagittal foci, measured along the axis from that plane.
#pragma once

#include <array>

#include "model/design.h"
#include "model/first_order.h"

namespace voran {

struct FieldCurvatureSettings {
    int slot = 1;          // wavelength slot 1..6
    float bfl = 0;         // last vertex to the image plane, mm; 0 is ReferenceBfl
    FieldAngles angles;    // the lens-data window's half-field angles, degrees
};

// The field steps: 0 (at a hundredth of the field), 1..10 (tenths of it).
constexpr int kFieldCurvatureSteps = 11;

struct FieldCurvatureResult {
    bool finite = false;    // a finite object: the field column is an object height
    double bfl = 0;         // the image plane used, mm from the last vertex
    // The field of each step: degrees at infinity, object height (mm) for a
    // finite object; step 0 is a hundredth of the full field.
    std::array<double, kFieldCurvatureSteps> field{};
    std::array<double, kFieldCurvatureSteps> y{};  // chief ray's image height, mm
    // Axial distances from the image plane to the sagittal and tangential
    // foci, mm, positive along +z.
    std::array<double, kFieldCurvatureSteps> zS{}, zT{};
    // Steps 1..10: the mean radius of the two field curves relative to step
    // 0, y^2 / (dS + dT), single precision; infinite for a flat mean field.
    std::array<float, kFieldCurvatureSteps> radius{};
};

// Traces the 33 rays of the field. The field is the larger of the two
// angles (with its sign), 0.1 degree when both are 0, and always traced in
// the meridian; for a finite object it is ObjectHeight. Throws RayError or
// MathError when a ray fails or a neighbour leaves parallel to its chief ray,
// InputError for a slot that holds no wavelength. `d` is never changed.
FieldCurvatureResult ComputeFieldCurvature(const Design& d, const FieldCurvatureSettings& s);

// The half-width, mm, of a plot whose foci all lie within rounding noise of
// the plane (a flat, anastigmatic field).
constexpr double kNominalFieldCurvature = 0.01;
// A plot of the field curves labels its focus axis with 3 decimals, mm.
constexpr int kFieldCurvatureDecimals = 3;
// The half-width of a plot of both field curves, mm: the largest |zS| or
// |zT|, or kNominalFieldCurvature when that reads 0 in the plot's labels.
double FieldCurvatureHalfWidth(const FieldCurvatureResult& r);

} // namespace voran
