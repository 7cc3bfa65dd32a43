// The diffraction modulation transfer function (MTF) of one field point and
// one image plane: the wavefront sampled on a 2N x 2N pupil grid, its pupil
// function in a transform four times the half-count wide (so the pupil's
// autocorrelation never wraps), the PSF, and the tangential and sagittal
// cuts of the OTF's modulus, normalised at zero frequency. Also the tables
// the MTF text window lists.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/diffraction/fft.h"
#include "analysis/diffraction/pupil_function.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "common/errors.h"
#include "model/design.h"

namespace voran {

struct DiffractionMtfSettings {
    int halfCount = 16; // N: the pupil grid has 2N rows of 2N samples; 8, 16, 32 or 64
    // A grid too coarse for its image gives the curves of the smallest finer
    // grid, up to 2 x largestHalfCount rows, that holds it. The finest grid
    // the windows offer, 128 rows, still samples the phase of a Schmidt
    // camera defocused by 0.1 mm at 2 degrees too coarsely (its curves 0.1
    // off): the search goes on to the finest pupil grid the PSF lays.
    int largestHalfCount = kFinestPupilRows / 2;
    int slot = 1;                  // wavelength slot
    double fieldY = 0, fieldX = 0; // field angles for an object at infinity, radians
    double objectHeight = 0;       // object height for a finite object, mm
    double imageDistance = 0;      // image surface, mm from the last vertex, used as given
    double imageRadius = 0;        // radius of the image surface, mm; 0 is flat
};

struct DiffractionMtfResult {
    int transformSize = 0; // NS = 4N
    // Samples i = 0 .. NS/2 at i * cutoff / (NS/2): |OTF| / OTF(0) along the
    // field's direction (tangential; the pupil's y for a field in y) and
    // across it (sagittal). Both start at exactly 1.
    std::vector<double> tangential, sagittal;
    double cutoff = 0;       // cycles/mm
    double wavelengthMm = 0; // the analysis wavelength, mm
    // Pupil rows the curves come from: 2N, or a finer grid that holds an
    // image 2N rows cannot.
    int formedRows = 0;

    // NS/2: the sample that stands at the cut-off.
    int axisSamples() const { return transformSize / 2; }
    // Frequency of sample i, cycles/mm.
    double frequency(double i) const {
        return transformSize > 0 ? i * cutoff / axisSamples() : 0.0;
    }
};

// The grids, pupil rows, that `curves` are formed on, in their order.
std::vector<int> FormedRows(const std::array<DiffractionMtfResult, 3>& curves);

// The grids the MTF windows offer: "32x32" to "256x256" name the
// transform, twice the pupil grid of 16 to 128 rows.
std::vector<PupilGridChoice> DiffractionMtfGridChoices();

// The MTF of an aberration-free circular pupil at `frequency` for the cut-off
// `cutoff` (both cycles/mm): (2/pi)(acos v - v sqrt(1 - v^2)), v = f / fc;
// 0 at and beyond the cut-off and for a cut-off that is not above 0.
double DiffLimitMtf(double frequency, double cutoff);

// The incoherent cut-off of the design at `wavelengthMm`: 1 / (F lambda) for
// an object at infinity, 2 NA / lambda for a finite one, cycles/mm. Throws
// MathError for a focal ratio or aperture of 0.
double DiffractionCutoff(const Design& design, double wavelengthMm);

// Working storage of one computation (the sampled pupil and the transform
// grid); it carries nothing from one run to the next.
struct DiffractionMtfScratch {
    WavefrontSample sample;
    ComplexGrid grid;
    std::vector<double> projection, zero, outRe, outIm;
};

// The curves of a sampled wavefront (a 2N x 2N grid) in a transform of
// 4N: sets `result`'s transformSize, tangential and sagittal, nothing else.
// Throws InputError when no sample passes.
void DiffractionMtfCurves(const WavefrontSample& sample, double beamRadius,
                          DiffractionMtfScratch& scratch, DiffractionMtfResult& result);

// Computes the MTF. Throws InputError for a half-count other than 8, 16, 32
// or 64 and when no ray passes; PupilGridTooCoarse when no grid up to
// 2 x largestHalfCount rows holds the image; a ray that misses a surface, an
// undefined wavelength or an afocal system throw the wavefront sampler's
// errors, a cut-off of 0 MathError. The design is not changed.
DiffractionMtfResult ComputeDiffractionMtf(const Design& design,
                                           const DiffractionMtfSettings& settings);
DiffractionMtfResult ComputeDiffractionMtf(const Design& design,
                                           const DiffractionMtfSettings& settings,
                                           DiffractionMtfScratch& scratch);
// Several field points or focus positions at once, on the cores; each
// result equals a call of its own. The first failure in the order given is
// thrown.
std::vector<DiffractionMtfResult>
ComputeDiffractionMtfs(const Design& design, const std::vector<DiffractionMtfSettings>& settings);

// The three field points of the MTF across the field (0, 0.7 and 1 of the
// half-field angles in degrees, or of the design's ObjectHeight for a finite
// object), each a copy of `base` with its field.
constexpr std::array<double, 3> kMtfFieldFactors = {0, 0.7, 1};
std::vector<DiffractionMtfSettings> MtfFieldPoints(const Design& design,
                                                   const DiffractionMtfSettings& base,
                                                   double fieldYDegrees, double fieldXDegrees);

// --- text tables ------------------------------------------------------------

// A line of an MTF table: each item stands at the start of the next print
// zone (zone 1 stays empty), unless `fromMargin`, where the first item
// starts at the margin. No items: an empty line.
struct MtfTableLine {
    std::vector<std::string> items;
    bool fromMargin = false;
};

// The rows a block lists: every sample up to 32 rows, else every s-th with
// s = (NS/2) / 32, from 0 while below NS/2 (so 16 rows at NS = 32 and 32
// rows otherwise); none for a transform below 2.
std::vector<int> MtfTableSamples(int transformSize);

// The diffraction MTF table of three field points (on axis, 0.7 and full
// field): titles, column heads, and per row the frequency (2 decimals), the
// tangential, sagittal and diffraction-limited MTF (3 decimals). Samples and
// the wavelength come from the full-field result. 11 + 3 x rows lines.
std::vector<MtfTableLine> DiffractionMtfTable(const std::array<DiffractionMtfResult, 3>& fields);

} // namespace voran
