// Automatic focusing on axis: the shift of a flat image plane from a given
// back focal length that gives the smallest RMS spot over chosen
// wavelengths (geometric), or that removes the defocus from the wavefront at
// one wavelength. Callers add the shift to ReferenceBfl.
#pragma once

#include <array>

#include "model/design.h"

namespace voran {

// Best focus for the smallest weighted RMS spot radius over the flagged
// wavelength slots, from the plane at ReferenceBfl, in one least-squares
// step over a density-12 pupil grid traced without vignetting. Throws a
// typed error when it cannot focus (a ray misses, no slot flagged, an
// undefined wavelength, all rays parallel): callers keep their focus.
float AutoFocusGeometric(const Design& design, const std::array<bool, kMaxWavelengths>& flagged);

// Best focus for the wavefront at wavelength `slot` from the plane at
// `bfl`: minus the slope of a fit of each ray's OPD against its defocus
// coefficient, over a 32 x 32 grid. Throws a typed error when it cannot.
float AutoFocusWavefront(const Design& design, int slot, double bfl);

} // namespace voran
