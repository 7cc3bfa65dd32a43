// The complex pupil function of a sampled wavefront and the diffraction
// point-spread function (PSF) it gives: unit phasors on the samples that
// pass, laid into a zero-padded square grid, transformed, squared and
// re-centred. The diffraction PSF, energy, colour image and MTF start here.
#pragma once

#include <vector>

#include "analysis/diffraction/fft.h"
#include "analysis/wavefront/wavefront_sampler.h"

namespace voran {

// Whether a pupil grid holds its image. A sample whose wavefront changes by
// s waves to its neighbour sends its light s x the transform's span from
// the reference point, and the span is the grid's rows times lambda F: the
// light beyond half the span folds back into it, and light within a few
// lambda F of the edge spreads past it by diffraction. A grid holds its
// image where at most kMostLightNearEdge of its samples send their light
// within kEdgeMarginLambdaF of the edge or beyond.
constexpr double kEdgeMarginLambdaF = 8;
constexpr double kMostLightNearEdge = 0.05;
// Nor does a grid hold the image of a pupil whose shape (an obstruction, a
// screen, a shadow) it keeps as cells that pass more or less light than the
// shape by over kMostShapeError of the light (the sample's shapeError): the
// MTF moves by up to twice that, and a small obstruction kept as a few
// cells lost the Newtonian's 16-row grid 29 % of its 80 % radius.
constexpr double kMostShapeError = 0.0025;

// The share (0..1) of the samples of `sample`'s grid that carry a phasor in
// PlacePupilFunction and whose OPD changes by more than `stepWaves` to a
// neighbour along a row or a column that carries one too, the changes taken
// about their mean along rows and along columns (a tilt only moves the
// image round the periodic transform); 0 when none
// carries a phasor. One pass over the grid. InputError for a point list,
// MathError for a wavelength of 0.
double ShareOfSteepSamples(const WavefrontSample& sample, double beamRadius, double stepWaves);
// The share of `sample`'s light sent within kEdgeMarginLambdaF of the
// transform's edge or beyond: ShareOfSteepSamples at 1/2 - margin / rows,
// and at no less than 1/8 of a wave.
double LightNearTransformEdge(const WavefrontSample& sample, double beamRadius);
// Whether `sample`'s grid holds its image: little light near the
// transform's edge, and the pupil's shape kept (its shapeError within
// kMostShapeError either way).
bool GridHoldsImage(const WavefrontSample& sample, double beamRadius);

// The finest pupil grid, rows, on which a figure whose chosen grid is too
// coarse for its image is formed instead: the finest the PSF window lays.
constexpr int kFinestPupilRows = 256;

// The smallest grid finer than `settings`' own, of 2, 4, ... times its rows
// up to `largestRows`, whose sample of `settings` holds its image
// (GridHoldsImage): its rows, its wavefront in
// `sample`; 0 when none does, `sample` then unspecified. A grid whose rays
// fail to trace holds nothing. Progress is not reported.
int SampleFinerGridHoldingImage(const Design& design, WavefrontSettings settings, double beamRadius,
                                int largestRows, WavefrontSample& sample);

// Writes the pupil function of `sample` (a grid, not a point list) into
// `out`, a transformSize x transformSize grid cleared first. Each sample
// whose ray passed and that lies inside the beam (x^2 + y^2 <= R^2 exactly,
// R = beamRadius) becomes sin(2 pi W) + i cos(2 pi W), W its OPD in waves;
// every other cell is 0. The pupil is centred, starting at cell
// (transformSize - size) / 2; `reversed` lays it in reverse along both
// indices (the PSF's orientation: the top pupil row in the highest row),
// otherwise in the sample's order. Throws FftLengthError for a transform
// size that is no power of two and InputError for a point list or a pupil
// grid larger than the transform; PupilGridTooCoarse (holding rows 0) for
// a grid that does not hold its image (GridHoldsImage), before anything is
// written. Every PSF and MTF passes here.
void PlacePupilFunction(const WavefrontSample& sample, double beamRadius, int transformSize,
                        bool reversed, ComplexGrid& out);

// How the diffraction analyses sample the wavefront: a grid of 2N rows of
// 2N cells against the paraxial exit-pupil plane, moved once to the
// reference sphere; a ray ends at the first surface that clips it, so a
// blocked ray that would miss a later surface fails nothing; the edges of
// the pupil's shape are measured (measureShape). The field is the caller's
// to set.
WavefrontSettings DiffractionSampling(int halfCount, int slot, double imageDistance,
                                      double imageRadius);

struct PsfSettings {
    int transformSize = 0; // side of the transform, a power of two; 0: twice the pupil grid
};

struct PointSpreadFunction {
    int size = 0;                  // side of the grid
    std::vector<double> intensity; // |transform|^2, row-major, zero frequency at (size/2, size/2)
    double min = 0, max = 0;       // extremes of the intensity
    double total = 0;              // sum of the intensity (size^2 times the passing samples
                                   // when the whole transform is kept)
    int passing = 0;               // samples that carry a phasor
    // Rows of the pupil grid the PSF is formed from, and the share (0..1) of
    // that grid's light the kept cells hold: below 1 where a finer grid's
    // PSF is cut to the chosen size.
    int formedRows = 0;
    double shareKept = 1;
    // Side of the transform the cells are the middle of: `size`, or wider
    // where a finer grid formed them.
    int transformSize = 0;
};

// The unnormalised PSF of `sample`: the pupil function of PlacePupilFunction
// (reversed), its 2-D transform, the squared modulus, quadrant-swapped so
// that zero frequency lies at (size/2, size/2). Throws as PlacePupilFunction.
PointSpreadFunction FormPointSpreadFunction(const WavefrontSample& sample, double beamRadius,
                                            const PsfSettings& settings = {});
// The same with `work` as the transform grid: a caller that runs it again
// and again keeps the grid's pages instead of faulting in fresh ones.
PointSpreadFunction FormPointSpreadFunction(const WavefrontSample& sample, double beamRadius,
                                            const PsfSettings& settings, ComplexGrid& work);
// The same into `out`, whose intensity storage is reused. The placing, the
// transform and the intensity run on every core; the result has the bits of
// a run on one (the total is summed per 16 rows, the rows' sums in order).
void FormPointSpreadFunction(const WavefrontSample& sample, double beamRadius,
                             const PsfSettings& settings, ComplexGrid& work,
                             PointSpreadFunction& out);

// The PSF of FormPointSpreadFunction of `sample`, the wavefront of
// `sampling` on `design`, into `out`, right also where that grid is too
// coarse for the image: then the grid of SampleFinerGridHoldingImage (up to
// `largestRows`) is transformed in a transform as many times wider, so that
// the PSF keeps its pitch, and the middle of it kept at the size `settings`
// give: the same picture, the light beyond its edge left out instead of
// folded back into it. `sample` then holds the finer grid's wavefront, and
// `passing` counts its samples. Throws PupilGridTooCoarse when no grid up to
// `largestRows` holds the image, and as FormPointSpreadFunction.
void FormPointSpreadFunctionOfImage(const Design& design, const WavefrontSettings& sampling,
                                    double beamRadius, int largestRows, const PsfSettings& settings,
                                    WavefrontSample& sample, ComplexGrid& work,
                                    PointSpreadFunction& out);

// The highest intensity of the image whose cells `psf` holds, `sample` the
// wavefront it was formed from (the finer grid's where one formed it). A
// peak off the chief ray's point falls between the cells, up to half a cell
// each way, and the cells then read low by as much as the image falls off
// there (a quarter of the peak at a pitch of lambda F). The pupil function's
// transform is summed directly at points between the cells about each of
// the highest few local maxima that could stand for a higher peak (those of
// at least a quarter of the largest cell), on finer and finer square
// lattices about the highest point found (those that come near the highest
// on the first), down to a hundredth of a cell; never below the largest
// cell. 0 for a PSF of no cells.
double PointSpreadFunctionPeak(const WavefrontSample& sample, double beamRadius,
                               const PointSpreadFunction& psf);

} // namespace voran
