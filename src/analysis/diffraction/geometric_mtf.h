// The geometric modulation transfer function of one field point and one
// image surface: a square ray pattern over the entrance pupil traced for each
// chosen wavelength, the landings pooled, and the modulus of the Fourier
// transform of their line-spread functions along the field's direction
// (tangential; y for a field in y) and across it (sagittal) at 30
// frequencies up to the diffraction cut-off, scaled by the
// diffraction-limited MTF of the circular pupil. Also the table the
// geometric MTF text window lists.
//
// The figures are those of dense rays: a lattice whose image pitch p reads
// contrast near f = 1 / p, so where the image spreads neighbouring rays
// apart by more than the cut-off resolves, the pattern is traced again finer
// (or jittered), and the transform is taken from the landings, not from bins.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/diffraction/mtf.h"
#include "model/design.h"

namespace voran {

struct GeometricMtfSettings {
    std::array<bool, kMaxWavelengths> wavelengths{true}; // slots 1..6 to trace
    double fieldY = 0, fieldX = 0; // field angles for an object at infinity, radians
    double objectHeight = 0;       // object height for a finite object, mm
    double imageDistance = 0;      // image surface, mm from the last vertex, used as given
    double imageRadius = 0;        // radius of the image surface, mm; 0 is flat
};

// Frequency steps up to the cut-off.
constexpr int kGeometricMtfSteps = 30;

// |mean e^(2 pi i f v)| over the landings' coordinates `positions` at
// f = k `step` (cycles/mm), k = 1..`steps`: the modulus of the line-spread
// function's transform, taken from the landings themselves, so that no
// binning adds contrast at any frequency; 1 for a point image.
std::vector<double> GeometricFactors(const std::vector<double>& positions, double step, int steps);

// The pupil half-count for `slots` checked wavelengths: 12, 11, 9, 8, 7, 6
// for 1..6 (0 for none).
int GeometricMtfDensity(int slots);

// The ray pattern: element 0 the pupil centre, then the (2G + 1)^2 lattice
// points of pitch R / G over the square about the pupil (rows from +R down),
// kept within R^2 + 1e-5 mm^2 (times the sampling scale squared); a row near
// the axis moved off it (OffAxisRow). `jittered` moves each lattice point to
// a fixed pseudo-random place within its own cell (kept when inside the
// rim): a pattern whose image has no pitch of its own.
void GeometricMtfPattern(double beamRadius, int density, std::vector<double>& xs,
                         std::vector<double>& ys, bool jittered = false);

// The rays of every pattern of one call at most (all slots together): the
// pattern is made finer where its image asks, up to this many rays.
constexpr int kGeometricMtfRays = 20000;

struct GeometricMtfResult {
    double cutoff = 0;       // cycles/mm: of the shortest traced wavelength
    double wavelengthMm = 0; // that wavelength, mm
    // G of the ray pattern traced: the slots' own (GeometricMtfDensity)
    // where the image's pitch lies beyond the cut-off, else finer;
    // jittered where even the finest within kGeometricMtfRays has a pitch
    // inside the plot.
    int density = 0;
    bool jittered = false;
    int landings = 0; // rays that reached the image, over all slots
    // kGeometricMtfSteps samples at k cutoff / steps, k = 1..steps.
    std::vector<double> frequencies, tangential, sagittal, ideal;
};

// Computes the geometric MTF. Throws InputError when no slot is chosen,
// a chosen slot has no wavelength, or no ray reaches the image (every one
// vignetted); a ray that misses a surface throws the kernel's RayError, a
// cut-off of 0 MathError. A ray ends at the first surface that clips it.
// The design is not changed.
GeometricMtfResult ComputeGeometricMtf(const Design& design, const GeometricMtfSettings& settings);
// Several field points or focus positions, on the cores; each result equals
// a call of its own; the first failure in the order given is thrown.
std::vector<GeometricMtfResult>
ComputeGeometricMtfs(const Design& design, const std::vector<GeometricMtfSettings>& settings);

// The geometric MTF table of three results under `titles`: per block a
// title, per row the frequency (2 decimals), the tangential, sagittal and
// diffraction-limited MTF (3 decimals); the column heads above the first.
// With `designName` (for paper) that name leads, from the margin.
std::vector<MtfTableLine> GeometricMtfTable(const std::array<GeometricMtfResult, 3>& blocks,
                                            const std::array<const char*, 3>& titles,
                                            const std::string* designName = nullptr);
constexpr std::array<const char*, 3> kGeometricFieldTitles = {
    "Geom. MTF at 0 degree", "Geom. MTF at 0.7 Field", "Geom. MTF at Full Field"};
constexpr std::array<const char*, 3> kGeometricFocusTitles = {
    "Geom. MTF at BFL + d", "Geom. MTF at BFL", "Geom. MTF at BFL - d"};

} // namespace voran
