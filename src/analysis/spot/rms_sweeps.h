// The RMS spot radius of a design swept over nine field points, nine focus
// positions or nine wavelengths: each point a polychromatic (or, against
// wavelength, monochromatic) spot of a pupil grid, its RMS distance from the
// centroid. The results the plots draw; nothing of the design is written.
#pragma once

#include <array>

#include "model/design.h"

namespace voran {

constexpr int kRmsSweepPoints = 9;

struct RmsSweepSettings {
    double actualBfl = 0;   // last vertex to the image surface, mm; 0 is ReferenceBfl
    double imageRadius = 0; // radius of the image surface, mm; 0 is flat
    // Half-field angles, degrees. For a finite object the rays start from
    // the design's object point (the field sweep from the axis to it) and
    // fieldX only decides whether the whole pupil is traced.
    double fieldY = 0, fieldX = 0;
    double defocus = 0.1; // half range of the focus sweep, mm (sign ignored)
    double shortWavelength = 0, longWavelength = 0;  // µm, the wavelength sweep (signs ignored)
    std::array<bool, kMaxWavelengths> wavelengths{}; // slots 1..6 of the field and focus sweeps
};

// The plot writes its radius ticks with 4 decimals, mm.
constexpr int kRmsPlotDecimals = 4;

struct RmsSweepResult {
    std::array<double, kRmsSweepPoints> radius{}; // RMS spot radius of each point, mm
    // The largest radius, which scales the plot; for a point image (the
    // largest radius reads 0 with kRmsPlotDecimals) the Airy radius instead.
    double plotMax = 0;
    bool pointImage = false;
    int gridDensity = 0;
    // Image distances of the focus sweep (single-precision steps), and the
    // wavelengths of the wavelength sweep, µm.
    std::array<double, kRmsSweepPoints> imageDistance{}, wavelength{};
    double actualBfl = 0; // the image distance the sweep used
    // The field of the last point of the field sweep: the larger angle in
    // degrees, or a finite object's height.
    double fieldLast = 0;
    // The Airy radius at the first and last point, mm: the design's at both
    // ends, or against wavelength the radius at each of the two limits.
    double airyFirst = 0, airyLast = 0;
};

// Grid density of the field and focus sweeps for the number of checked slots
// (1..6); 0 when none is checked.
int RmsFieldDensity(int checkedSlots);
int RmsFocusDensity(int checkedSlots);

// The three sweeps. The whole pupil is traced when the design is uncentred
// or the X angle is not 0, otherwise half of it, mirrored. A ray that cannot
// be traced throws the kernel's typed error; a point where no ray passes,
// or no checked slot, throws MathError; a glass missing from its catalog
// throws GlassLookupError (naming surface and glass).
RmsSweepResult RmsSpotAgainstField(const Design& design, const RmsSweepSettings& settings);
RmsSweepResult RmsSpotAgainstFocus(const Design& design, const RmsSweepSettings& settings);
RmsSweepResult RmsSpotAgainstWavelength(const Design& design, const RmsSweepSettings& settings);

} // namespace voran
