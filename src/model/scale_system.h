// Scaling the whole system by one factor: every length and the aspheric
// coefficients, so that the system keeps its shape and focal ratio while its
// focal length changes by the factor.
#pragma once

#include <optional>
#include <string>

namespace voran {

class LensDataSheet;

// Multiplies half-diameters (to 2 decimals), radii, thicknesses (to 3
// decimals), the entrance-beam half-diameter (2) and, for a finite object, the
// object distance (3) by `ScaleFactor`, writing them into the sheet's grid and
// boxes, divides A4, A6 and A8 of HIGH-ORDER surfaces by f^3, f^5 and f^7 and
// commits. A radius that reaches 9999999 mm becomes a plane; a plane stays a
// plane. Conic, A2, the object height, the field angles and the tilts stay.
// Everything is computed before anything is written: a factor of 0 or a value
// beyond the range of a double throws MathError, and a factor that would
// round a length that is not 0 to 0 throws InputError naming the factor and
// the first such value; both change nothing. A cell editor left open is
// committed first (LensDataSheet::commitOpenEditor), and what it held is
// scaled with the rest; false, and nothing scaled, when that commit failed.
bool ScaleSystem(LensDataSheet& sheet, float ScaleFactor);

// "Scale System": the answer read as a plain number, its magnitude in single
// precision. Empty for 0, for a text that does not begin with a number and for
// a value beyond single precision.
std::optional<float> ScaleFactorFromAnswer(const std::string& answer);

// "Make Focal": |newFocalLength| / |focalLength| in single precision. Empty
// when it is 0, when the focal length is 0, or beyond single precision.
std::optional<float> FocalScaleFactor(double newFocalLength, double focalLength);

} // namespace voran
