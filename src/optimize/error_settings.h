// What the optimiser's error functions are evaluated over: two weighted
// field points, the ticked wavelength slots with their weights, a ray set,
// and the image surface of the trial.
#pragma once

#include <array>

#include "model/design.h"
#include "model/kernel.h"
#include "optimize/ray_sets.h"

namespace voran {

struct FieldPoint {
    double fraction = 0; // of the full field: 0 on axis, 1 full field
    double weight = 1;
};

struct ErrorSettings {
    // The field points, in order; the first `fieldPointCount` are traced.
    std::array<FieldPoint, 2> fieldPoints{{{0.0, 1}, {0.8, 0.7}}};
    int fieldPointCount = 2;
    std::array<bool, kMaxWavelengths> ticked{true, false, false, false, false, false};
    std::array<double, kMaxWavelengths> wavelengthWeight{1, 1, 1, 1, 1, 1};
    // The full half-field angles (the lens-data sheet's), degrees.
    double fieldAngleY = 0, fieldAngleX = 0;
    double backFocus = 0;   // last vertex to the image surface, mm
    double imageRadius = 0; // radius of the image surface, mm; 0 is flat
    RaySet raySet = RaySetGaussian(0);
};

// Refuses settings no evaluation can use: a negative field or wavelength
// weight (InputError), a field-point count other than 1 or 2 (IndexError).
void CheckErrorSettings(const ErrorSettings& s);

// The trace options of field point `p`: its start direction for an object
// at infinity, its object height (the fraction of ObjectHeight) for one at
// a finite distance; no vignetting, the image surface of `s`.
RayTraceOptions FieldPointOptions(const Design& d, const ErrorSettings& s, int p);

} // namespace voran
