// The interferogram: the wavefront of the full field seen against a test
// plate tilted by a number of fringes in Y and X, as one brightness per
// pupil cell that follows a triangle wave of the OPD (bright at the largest
// tilted OPD, dark half a fringe below, bright again a fringe below).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/errors.h"

namespace voran {

struct Design;

struct InterferogramSettings {
    int slot = 1;                  // wavelength slot traced
    int gridSize = 64;             // 2N: rows and columns of cells (32, 64, 128 or 256)
    double imageDistance = 0;      // image surface, mm from the last vertex (used as given)
    double imageRadius = 0;        // radius of the image surface, mm; 0 is flat
    double fieldY = 0, fieldX = 0; // half-field angles of an object at infinity, radians
    double objectHeight = 0;       // object point of a finite object, mm
    double opdPerFringe = 0.5;     // waves from one bright fringe to the next, above 0
    double tiltY = 0, tiltX = 0;   // test-plate tilt, fringes
    std::function<void(int done, int rows)> progress; // rows sampled so far
};

// The finest grid the window lays, rows (and columns) of cells.
constexpr int kFinestInterferogramGrid = 256;

struct InterferogramResult {
    // The untilted wavefront the picture is drawn from, mm: the chosen grid,
    // or the finer one that shows its fringes.
    WavefrontSample sample;
    // The readouts: of the chosen grid's wavefront, untilted, waves, as the
    // wavefront map gives them on that grid; a finer grid drawn only shows
    // its fringes.
    WavefrontStats stats;
    int chosenGrid = 0; // rows of the grid asked for
    // Per cell, row by row from the top (+y), left (-x) first: 0..255, the
    // brightness of the fringe; meaningful where sample.valid is 1.
    std::vector<std::uint8_t> brightness;
    double tiltedMax = 0, tiltedMin = 0; // extremes of the tilted OPD, waves
    // Set once the last run has sampled the wavefront and taken its
    // statistics, also when its fringes were then refused.
    bool sampled = false;
};

// No grid up to kFinestInterferogramGrid shows the fringes: its cells
// would fold them into false ones.
class FringesTooDense : public InputError {
public:
    explicit FringesTooDense(bool tilted);
};

// The largest change of the tilted OPD (as ComputeFringes tilts it), in
// fringes of `opdPerFringe`, between two valid cells next to each other
// along a row or a column of `sample`; 0 where no two are.
double LargestFringeStep(const WavefrontSample& sample, double opdPerFringe, double tiltY,
                         double tiltX);
// Whether the cells show every fringe: the brightness, a triangle wave one
// fringe long, folds into false fringes where neighbours lie more than half
// a fringe apart.
bool CellsShowFringes(const WavefrontSample& sample, double opdPerFringe, double tiltY,
                      double tiltX);

// How the interferogram samples the wavefront of `settings`.
WavefrontSettings InterferogramSampling(const InterferogramSettings& settings);

// The brightness of each valid cell of `sample` (waves of its wavelength)
// after the tilts: tiltY·p waves are added to the top row, falling linearly
// to 0 one row below the bottom, and tiltX·p waves to the left column the
// same way. The first bright level is the largest value seen after the Y
// tilt alone or after both tilts. Fills `out` (brightness, tiltedMax and
// tiltedMin). An OPD per fringe that is not a number above 0 in single
// precision (1e-320 is 0 there), or so small against the tilted wavefront
// that its levels, half a fringe apart, number more than 32766, throws
// InputError and changes nothing.
void ComputeFringes(const WavefrontSample& sample, double opdPerFringe, double tiltY, double tiltX,
                    InterferogramResult& out);

// Samples the wavefront with the settings, takes its statistics and draws
// the fringes into `out`, whose storage is reused. Where the chosen grid's
// cells do not show the fringes (CellsShowFringes), the smallest grid of 2,
// 4, ... times its rows up to kFinestInterferogramGrid that shows them is
// sampled and drawn instead, the statistics staying the chosen grid's;
// where none does, FringesTooDense, the chosen grid's wavefront kept. Refuses
// an OPD per fringe below 0 or not a number before tracing; one that draws
// no fringes (0, or too small) after the statistics, with `out.sampled`
// set. The sampler's errors on the chosen grid pass through; a finer grid
// whose rays fail shows nothing.
void ComputeInterferogram(const Design& design, const InterferogramSettings& settings,
                          InterferogramResult& out);

// The display colours of the fringes, red in the low byte.
enum class FringeColourMode { Grey, Red, Green };
std::int32_t FringeColour(std::uint8_t brightness, FringeColourMode mode);

} // namespace voran
