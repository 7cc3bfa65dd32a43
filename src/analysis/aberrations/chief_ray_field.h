// The real chief ray across the field, as the distortion and lateral-colour
// windows trace it: eleven field steps from the full field to the axis, each
// chief ray through the centre of the entrance pupil, without vignetting, to a
// flat image plane, measured from where the axial object point images. From
// these: percent distortion against the paraxial chief ray, the distorted
// image of a square grid over the field, and the lateral colour between the
// shortest and the longest design wavelength.
#pragma once

#include <array>

#include "model/design.h"
#include "model/first_order.h"

namespace voran {

// Steps 0..10: step k at k tenths of the field; step 0 stands for the axis.
constexpr int kChiefRaySteps = 11;
using StepValues = std::array<double, kChiefRaySteps>;

// The field the steps cover: the half-field angle of larger magnitude (a tie
// takes Y, sign kept; 0.1 degree when both are 0) or, for a finite object, a
// tenth of the object height (0.01 mm for a height of 0). The chief rays stay
// in the meridian whichever angle is used.
struct ChiefRayField {
    bool finite = false;
    double angle = 0;      // degrees, object at infinity
    double heightStep = 0; // mm, finite object
    // Step k's field angle in radians (step 0: a tenth of step 1) or object
    // height in mm (step 0: the height of step 1).
    double at(int k) const;
    // What a table lists for step k: k tenths of the angle (degrees) or k
    // height steps (mm).
    double listed(int k) const;
};
ChiefRayField MakeChiefRayField(const Design& d, FieldAngles angles);

// The windows label their scales, percent and millimetres, with 4 decimals:
// a largest value that reads 0 there is rounding noise, drawn on a nominal
// scale.
constexpr int kChiefRayLabelDecimals = 4;
constexpr double kNominalDistortionScale = 0.1;      // percent
constexpr double kNominalLateralColourScale = 0.001; // mm

// --- distortion ---------------------------------------------------------------

struct DistortionSettings {
    int slot = 1;       // wavelength slot 1..6
    double bfl = 0;     // last vertex to the image plane, mm; 0 is ReferenceBfl
    FieldAngles angles; // the lens-data window's half-field angles, degrees
    bool grid = true;   // false: the curve alone, the grid left empty
};

// The grid of 21 x 21 field points whose corners lie on the full field.
constexpr int kGridNodes = 21;
using GridValues = std::array<std::array<double, kGridNodes>, kGridNodes>;

struct DistortionGrid {
    // Node [i][j]: row i from the top of the field (+y) down, column j from
    // +x across. Ideal: where a distortion-free system images the node; real:
    // where its chief ray lands, from the reference landing. mm.
    GridValues idealX{}, idealY{}, realX{}, realY{};
    double minX = 0, maxX = 0, minY = 0, maxY = 0; // of the ideal grid
    double imageSize = 0;                          // the ideal image's side |2 maxY|, mm
    // False when the ideal grid collapses to a line or a point (a finite
    // object of height 0): there is nothing to draw it on.
    bool hasExtent() const { return maxX > minX && maxY > minY; }
};

struct DistortionResult {
    ChiefRayField field;
    double bfl = 0;        // the image plane used, mm from the last vertex
    StepValues listed{};   // each step's field as the table lists it
    StepValues yReal{};    // real chief ray's landing height from the reference's, mm
    StepValues yPar{};     // paraxial chief ray's height on the same plane, mm
    StepValues percent{};  // 100 (yReal - yPar) / yPar
    StepValues relative{}; // percent[k] - percent[0], what the curve and table show
    double largest = 0;    // |percent[10] - percent[0]|
    double scale = 0;      // the curve's half width, percent: largest, or nominal when that reads 0
    DistortionGrid grid;
};

// Traces the 11 + 441 chief rays (11 without the grid) and the reference
// ray at the chosen slot.
// Throws RayError or MathError when a ray fails or a paraxial image height is
// 0, InputError for a slot that holds no wavelength. `d` is never changed.
DistortionResult ComputeDistortion(const Design& d, const DistortionSettings& s);

// --- lateral colour ---------------------------------------------------------------

struct LateralColourSettings {
    double bfl = 0;     // last vertex to the image plane, mm; 0 is the last surface itself
    FieldAngles angles; // degrees
};

struct LateralColourResult {
    // Fewer than two wavelengths: nothing is traced; both wavelengths are
    // slot 1's.
    bool monochromatic = false;
    int shortSlot = 1, longSlot = 1;               // of two equal wavelengths the lower slot
    float shortWavelength = 0, longWavelength = 0; // micrometres
    ChiefRayField field;
    double bfl = 0;
    StepValues listed{};
    // Landing height at the short wavelength minus that at the long one, mm.
    StepValues value{};
    // What the table lists: the values, or for a finite object the values
    // less the axis step's.
    StepValues shown{};
    double largest = 0; // max |value|
    double scale = 0;   // the curve's half width, mm
};

// Throws RayError or MathError when a chief ray fails; `d` is never changed.
LateralColourResult ComputeLateralColour(const Design& d, const LateralColourSettings& s);

} // namespace voran
