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

// How the refusal of an answer names what was asked for.
inline constexpr const char* kScaleFactorPlace = "Scale factor";
inline constexpr const char* kNewFocalPlace = "New focal length";

// An input box's answer read as a number, alike in every locale: the whole
// answer must be one number as IsNumberText reads it ('.' the decimal point,
// an optional exponent, blanks ignored); the empty answer (Cancel) reads 0.
// Anything else ("1,5", "2 mm") throws InputError with NotANumberText(place,
// answer).
double NumberFromAnswer(const std::string& answer, const std::string& place);

// "Scale System": the answer read by NumberFromAnswer, its magnitude in
// single precision. Empty for 0 and for a value beyond single precision;
// throws InputError for an answer that is not a number.
std::optional<float> ScaleFactorFromAnswer(const std::string& answer);

// "Make Focal": |newFocalLength| / |focalLength| in single precision. Empty
// when it is 0, when the focal length is 0, or beyond single precision.
std::optional<float> FocalScaleFactor(double newFocalLength, double focalLength);

} // namespace voran
