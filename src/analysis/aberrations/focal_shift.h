// Chromatic focal shift: at 21 wavelengths spread over a typed range, every
// medium is indexed afresh and an axial reference ray and a zone ray are
// traced from the vertex plane of surface 1 through the last surface; where
// the zone ray meets the reference ray is the back focus at that wavelength,
// and its distance from a typed back focal length is the shift.
#pragma once

#include <array>

#include "model/design.h"

namespace voran {

// Wavelengths of one computation, from the short end to the long end.
constexpr int kFocalShiftWavelengths = 21;

struct FocalShiftSettings {
    // Ends of the range as typed, micrometres; signs dropped, then kept in
    // single precision.
    double shortWL = 0, longWL = 0;
    double zone = 0;         // pupil zone, 0 (paraxial) .. 1 (the beam's edge); sign dropped
    double referenceBfl = 0; // back focal length the shifts are measured from, mm
    // Half-width of the plot, mm; 0 chooses it from the shifts.
    double scale = 0;
};

struct FocalShiftResult {
    float shortWL = 0, longWL = 0; // as used, micrometres
    float step = 0;                // (longWL - shortWL) / 20, micrometres
    double zone = 0;               // the zone the shifts belong to (0..1)
    float zoneHeight = 0;          // where the zone ray entered, mm (at least 1 mm, scaled)
    double referenceBfl = 0;       // mm
    // Element k-1 for wavelength k = 1..21: shortWL + (k-1) step, micrometres.
    std::array<float, kFocalShiftWavelengths> wavelength{};
    // From the last vertex along the axis to where the zone ray meets the
    // reference ray, mm (a z position: negative in front of the last surface).
    std::array<double, kFocalShiftWavelengths> backFocus{};
    // backFocus - referenceBfl, mm.
    std::array<double, kFocalShiftWavelengths> shift{};
    double nearest = 0, farthest = 0; // the smallest and largest back focus, mm
    double focalRange = 0;            // farthest - nearest, mm
    double diffractionRange = 0;      // 4 N^2 |n'| lambda1 / 1000, mm (n' of image space)
    // Half-width of the plot in mm: the typed scale, else the largest
    // |shift|; when every shift reads 0 with 5 decimals, half the
    // diffraction range (or kFocalShiftNominalWidth without a focal ratio),
    // so rounding noise is not stretched over the plot. Never 0.
    double halfWidth = 0;
    // The wavelength span the plot's axis covers, micrometres: longWL -
    // shortWL (negative for ends typed in reverse), or kFocalShiftNominalSpan
    // for equal ends.
    float plotSpan = 0;
};

// The plot labels its scale with 5 decimals, mm: a largest shift that reads
// 0 there is rounding noise.
constexpr int kFocalShiftDecimals = 5;
// The plot's half-width for a point focus in a design without a focal ratio, mm.
constexpr double kFocalShiftNominalWidth = 0.001;
// The wavelength axis of a range with equal ends, micrometres.
constexpr float kFocalShiftNominalSpan = 0.02f;

// Computes the 21 back foci of `d` at the wavelengths of `s`. Each medium is
// indexed at each wavelength through MediumIndexAt; a surface whose medium
// code is none the catalogs know has index 0 and fails. Throws
// GlassLookupError for a glass its catalog does not hold, RayError or
// MathError for a ray that fails or a zone ray that leaves parallel to the
// reference ray, MathError(Overflow) for an end or zone height beyond
// single precision. `d` is never changed; nothing is returned unless all 21
// wavelengths are done.
FocalShiftResult ComputeFocalShift(const Design& d, const FocalShiftSettings& s);

} // namespace voran
