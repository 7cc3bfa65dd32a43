// Automatic focusing on axis: the shift of a flat image plane from a given
// back focal length that gives the smallest RMS spot over chosen
// wavelengths (geometric), or that removes the defocus from the wavefront at
// one wavelength. Callers add the shift to ReferenceBfl.
#pragma once

#include <array>
#include <span>

#include "model/design.h"

namespace voran {

// Best focus for the smallest weighted RMS spot radius over the flagged
// wavelength slots, from the plane at ReferenceBfl, in one least-squares
// step over a density-12 pupil grid traced without vignetting. Throws a
// typed error when it cannot focus (a ray misses, no slot flagged, an
// undefined wavelength, all rays parallel): callers keep their focus.
// One ray of a geometric focus: where it meets the trial plane (x, y, mm),
// its slopes (u, v) = (L/N, M/N) and its weight.
struct FocusRay {
    double x, y, u, v;
    double w;
};

// The shift s of the trial plane that minimises the weighted sum of the
// squared distances of the rays' landings (x + u s, y + v s) from their
// weighted centroid: weighted least squares. With `centredX` the x means are
// taken as 0 (half a centred pupil, the other half its mirror image). Throws
// InputError for no ray, MathError for weights adding up to 0 or all rays
// parallel.
double GeometricFocusShift(std::span<const FocusRay> rays, bool centredX);

struct WavefrontSample;

// Minus the defocus coefficient's factor in the least-squares fit of the OPD
// over the valid samples of `w`: the shift that removes the defocus. Where
// the coefficient follows the pupil's x or y (a decentred or tilted system)
// the fit takes the tilt along that direction out with it, so that no tilt
// passes for defocus; elsewhere it is the plain line of OPD against the
// coefficient. Throws InputError when no sample is valid, MathError when all
// defocus coefficients are equal.
double WavefrontFocusShift(const WavefrontSample& w);

float AutoFocusGeometric(const Design& design, const std::array<bool, kMaxWavelengths>& flagged);

// Best focus for the wavefront at wavelength `slot` from the plane at
// `bfl`: WavefrontFocusShift over a 32 x 32 grid on axis. Throws a typed error when it cannot.
float AutoFocusWavefront(const Design& design, int slot, double bfl);

} // namespace voran
