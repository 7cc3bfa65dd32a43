// The diffraction point-spread function of one wavelength at one field
// point: the wavefront sampled on a square pupil grid against the exit-pupil
// reference, its RMS, the intensity of the pupil function's transform, zero
// frequency in the middle, and the Strehl ratio of its peak. The PSF window
// draws what this returns; nothing is kept between calls.
#pragma once

#include <functional>
#include <vector>

#include "analysis/diffraction/fft.h"
#include "analysis/diffraction/pupil_function.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "model/design.h"

namespace voran {

struct DiffractionPsfSettings {
    int halfCount = 32; // N: the pupil grid has 2N rows of 2N samples; 4, 8, ... 128
    // Side of the transform, a power of two of at least 2N; 0 for the PSF
    // window's own (DiffractionPsfSize).
    int transformSize = 0;
    // A pupil grid too coarse for its image (FormPointSpreadFunctionOfImage)
    // gives the PSF of a finer grid, up to 2 x largestHalfCount rows, at the
    // chosen grid's pitch and size (its RMS stays the chosen grid's); or,
    // with `refuseCoarseGrid`, throws PupilGridTooCoarse naming the smallest
    // grid up to it that holds the image, for a caller whose figures need
    // the whole image in the grid.
    int largestHalfCount = kFinestPupilRows / 2;
    bool refuseCoarseGrid = false;
    int slot = 1; // wavelength slot
    bool fullField = false;
    // The half-field angles, degrees, used at full field (an object at
    // infinity); a finite object then sits at the design's ObjectHeight.
    double fieldYDegrees = 0, fieldXDegrees = 0;
    double imageDistance = 0; // image surface, mm from the last vertex, used as given
    double imageRadius = 0;   // radius of the image surface, mm; 0 is flat
    // Called on the calling thread between stages with the part done, 0..100.
    std::function<void(int percent)> progress;
};

struct DiffractionPsfResult {
    int size = 0;      // M, side of the transform (the window's: 128 for 32 x 32, else 256)
    int pupilRows = 0; // 2N
    // |transform|^2, row-major M x M, zero frequency at (M/2, M/2); not
    // normalised: a perfect pupil peaks at passing^2.
    std::vector<double> intensity;
    // Extremes over all M x M samples, held in single precision as the
    // drawings' levels are.
    float min = 0, max = 0, range = 0;
    double rms = 0; // RMS wavefront error about the mean, waves
    // The image's peak (PointSpreadFunctionPeak: between the cells where it
    // falls there) against the unaberrated peak, passing^2: the PSF's own
    // Strehl ratio, whatever the image's place.
    float strehl = 1;
    int passing = 0; // pupil samples that carry a phasor
    double wavelengthMm = 0;
    // The pupil rows the PSF is formed from (2N, or a finer grid that holds
    // an image 2N rows cannot) and the share of its light the picture holds.
    int formedRows = 0;
    double shareKept = 1;

    double At(int row, int column) const {
        return intensity[static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                         static_cast<std::size_t>(column)];
    }
};

// The transform side for a pupil grid of 2N rows: 128 for 32 rows, else 256.
int DiffractionPsfSize(int halfCount);

// Computes the PSF of `design` with `settings`. Throws InputError for a
// half-count other than a power of two from 4 to 128, a transform smaller
// than the pupil grid, and when no ray passes (FftLengthError for a
// transform side that is no power of two); PupilGridTooCoarse for a grid
// too coarse for the image where no grid up to 2 x largestHalfCount rows
// holds it
// (and, with refuseCoarseGrid, wherever the grid is too coarse); a ray
// that misses a surface, an undefined wavelength or an afocal system throw
// the typed errors of the wavefront sampler. The design is not changed.
DiffractionPsfResult ComputeDiffractionPsf(const Design& design,
                                           const DiffractionPsfSettings& settings);

// Working storage that a caller's runs share (the sampled pupil and the
// transform grid): a window that keeps it saves the fresh pages of every
// update. It carries nothing from one run to the next.
struct DiffractionPsfScratch {
    WavefrontSample sample;
    ComplexGrid grid;
};
DiffractionPsfResult ComputeDiffractionPsf(const Design& design,
                                           const DiffractionPsfSettings& settings,
                                           DiffractionPsfScratch& scratch);
// The same into `out`, whose intensity storage is reused: a caller that
// keeps its last result saves the allocation and clearing of the intensity.
// After a throw `out` holds no result (size 0, its intensity unspecified).
void ComputeDiffractionPsf(const Design& design, const DiffractionPsfSettings& settings,
                           DiffractionPsfScratch& scratch, DiffractionPsfResult& out);

} // namespace voran
