// Diffraction encircled and ensquared energy: the share of the FFT
// point-spread function's energy inside a circle or a square of growing size
// about the PSF's centroid, for one wavelength and field point. The
// PSF comes from psf.h with the pupil filling half the transform; the sample
// pitch in the image follows from the image-space NA.
#pragma once

#include <functional>
#include <vector>

#include "analysis/diffraction/psf.h"
#include "model/design.h"

namespace voran {

enum class EnergyShape { Encircled, Ensquared };

struct DiffractionEnergySettings {
    // The grid, wavelength, field, image surface and progress of the PSF.
    // Its half-count N is 4, 8, 16, 32 or 64 ("16x16" .. "256x256"); the
    // transform side is always 4N, so that the pupil fills half the grid.
    DiffractionPsfSettings psf;
    EnergyShape shape = EnergyShape::Encircled;

    DiffractionEnergySettings() { psf.halfCount = 8; } // "32x32"
};

struct DiffractionEnergyResult {
    EnergyShape shape = EnergyShape::Encircled;
    int size = 0; // W, side of the PSF grid; the curve has W/2 + 1 points
    // E(k), k = 0..W/2: the share (0..1) of the whole grid's energy in the
    // samples within k of the centre (circle) or in the (2k+1)^2 block.
    std::vector<double> energy;
    // The sample the curve is centred on: the one nearest the PSF's centroid
    // (W/2, W/2 where the image lies at the chief ray's image point).
    int centreRow = 0, centreColumn = 0;
    // Where point k stands, mm: the side (2k + 1) p of square k, or the
    // radius of the circle whose area equals the samples circle k holds
    // (EqualAreaRadius), so that the curve reads as energy against radius.
    std::vector<double> abscissa;
    double numericalAperture = 0; // image space
    double pitch = 0;             // p = lambda / (4 NA), mm: one PSF sample in the image
    // The plot's width when none is typed, mm: the largest radius W p / 2
    // of the grid, or its whole side W p for squares.
    double defaultWidth = 0;
    double wavelengthMm = 0;
    double total = 0; // summed intensity of the grid
    int passing = 0;  // pupil samples that carry a phasor
    // The pupil rows of the chosen grid and of the grid the curve is formed
    // on: a finer one where the chosen grid cannot hold the image.
    int chosenRows = 0, formedRows = 0;
};

// The sample nearest the centroid of a PSF grid (`size` x `size`,
// row-major): the intensity-weighted mean row and column, each rounded to
// the nearest index (a half to the even one). A grid with no energy, or
// not size^2 samples, has its middle, (size/2, size/2).
struct EnergyCentre {
    int row = 0, column = 0;
};
EnergyCentre PsfCentroidSample(const std::vector<double>& intensity, int size);

// The energy curve of a re-centred PSF grid (`size` x `size`, row-major,
// zero frequency at (size/2, size/2)) about `centre`: E(k) for
// k = 0..size/2 as a share of the grid's sum. Offsets from the centre are
// taken round the grid, which the transform makes periodic, so every sample
// lies at most size/2 from it in either direction. A sample counts in circle
// k when its squared distance from the centre, in samples, is at most k^2;
// in square k when neither offset is more than k. One pass files each sample
// under the first k that holds it; the running sum gives the curve. Throws
// InputError for an odd or empty grid, a grid whose length is not size^2, a
// centre outside it, or a sum that is not positive.
std::vector<double> SumEnergyCurve(const std::vector<double>& intensity, int size,
                                   EnergyShape shape, EnergyCentre centre);

// The number of integer points (a, b) with a^2 + b^2 <= k^2: the samples of
// circle k. 1, 5, 13, 29, 49 for k = 0..4.
long LatticePointsInCircle(int k);
// The radius, in samples, of the circle with the area of circle k's
// samples (one unit square each): sqrt(LatticePointsInCircle(k) / pi).
// Close to k for large k, 0.564 for k = 0, 1.262 for k = 1.
double EqualAreaRadius(int k);

// The image-space NA of the energy curves at wavelength slot `slot`:
// 1 / (2 FocalRatio) for an object at infinity, else the marginal ray's at
// the slot's indices (held in single precision as the window keeps them).
// Throws MathError for a focal ratio of 0 and for a marginal ray that leaves
// parallel to the axis, the kernel's errors for one that misses a surface.
double DiffractionImageNA(const Design& design, int slot);

// Computes the curve of `design` with `settings`: the PSF, the NA, the
// pitch and the curve. Throws InputError for a half-count other than 4, 8,
// 16, 32 or 64 and the errors of ComputeDiffractionPsf and
// DiffractionImageNA. A grid too coarse for its image gives the curve of the
// smallest finer grid up to 128 rows that holds it, at the same pitch over
// a wider span (`formedRows` names it); PupilGridTooCoarse (holding rows 0)
// where none does. Nothing is computed in part. The design is not changed.
DiffractionEnergyResult ComputeDiffractionEnergy(const Design& design,
                                                 const DiffractionEnergySettings& settings);
// The same with the caller's working storage, kept from run to run.
DiffractionEnergyResult ComputeDiffractionEnergy(const Design& design,
                                                 const DiffractionEnergySettings& settings,
                                                 DiffractionPsfScratch& scratch);

} // namespace voran
