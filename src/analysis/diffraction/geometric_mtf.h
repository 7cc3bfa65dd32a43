// The geometric modulation transfer function of one field point and one
// image surface: a square ray pattern over the entrance pupil traced for each
// chosen wavelength, the landings pooled, their line-spread functions along
// the field's direction (tangential; y for a field in y) and across it
// (sagittal) counted in 30 bins, and the modulus of their
// Fourier transform at 30 frequencies up to the diffraction cut-off, scaled
// by the diffraction-limited MTF of the circular pupil. Also the table the
// geometric MTF text window lists.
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

// Bins of each line-spread function, and frequency steps up to the cut-off.
constexpr int kGeometricMtfSteps = 30;

// A line-spread function: landings counted in kGeometricMtfSteps equal bins
// over their extent. A landing within 1e-9 of the extent of an inner edge
// counts half in each of its bins, so the counts add up to the landings and
// do not jump with the last bit of a coordinate.
struct LineSpread {
    double low = 0, width = 0; // extent of the landings, mm
    std::array<double, kGeometricMtfSteps> counts{};
    // All landings at one coordinate: a point image.
    bool point() const { return !(width > 0); }
};
LineSpread CountLineSpread(const std::vector<double>& positions);

// |sum w e^(2 pi i f c)| / sum w over the bins (centres c, counts w) at
// `frequency` (cycles/mm): 1 for a point image.
double GeometricFactor(const LineSpread& spread, double frequency);

// The pupil half-count for `slots` checked wavelengths: 12, 11, 9, 8, 7, 6
// for 1..6 (0 for none).
int GeometricMtfDensity(int slots);

// The ray pattern: element 0 the pupil centre, then the (2G + 1)^2 lattice
// points of pitch R / G over the square about the pupil (rows from +R down),
// kept within R^2 + 1e-5 mm^2 (times the sampling scale squared); a row near
// the axis moved off it (OffAxisRow).
void GeometricMtfPattern(double beamRadius, int density, std::vector<double>& xs,
                         std::vector<double>& ys);

struct GeometricMtfResult {
    double cutoff = 0;       // cycles/mm: of the shortest traced wavelength
    double wavelengthMm = 0; // that wavelength, mm
    int density = 0;         // G of the ray pattern
    int landings = 0;        // rays that reached the image, over all slots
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
