// The wavefront of one field point at one wavelength: the optical path
// difference (OPD) of a square grid of real rays over the entrance pupil,
// measured against a reference sphere through the centre of the exit pupil,
// centred on where the chief ray meets the image plane. Focusing, wavefront
// maps, diffraction PSF and MTF and the Strehl and RMS sweeps all sample the
// wavefront here.
#pragma once

#include <cstdint>
#include <vector>

#include "model/design.h"

namespace voran {

struct WavefrontSettings {
    int slot = 1;             // wavelength slot whose index column is traced
    double imageDistance = 0; // flat image plane, mm from the last vertex
    double fieldY = 0;        // field angles for an object at infinity, radians
    double fieldX = 0;
    double objectHeight = 0.01; // height of the object point for a finite object
    int gridSize = 32;          // rows and columns of the cell-centred grid
    bool vignetting = true;     // rays outside half-diameters or inside screens drop out
};

struct WavefrontSample {
    int size = 0;                    // the grid is size x size, row-major (row i outer)
    std::vector<double> x, y;        // pupil coordinates of each point, mm
    std::vector<double> opd;         // OPD of each point, mm
    std::vector<double> defocus;     // change of the OPD per unit shift of the image plane
    std::vector<std::uint8_t> valid; // 1 where a ray passed and its OPD holds
    int validCount = 0;
    double exitPupil = 0;                // exit-pupil distance from the last vertex, mm
    double refX = 0, refY = 0, refZ = 0; // centre of the reference sphere
    double imageIndex = 0;               // index of the medium before the image
};

// Samples the wavefront. A ray that misses a surface, the reference sphere
// not being met, or an afocal system throw the typed errors of the kernel.
WavefrontSample SampleWavefront(const Design& design, const WavefrontSettings& settings);

} // namespace voran
