// The ".OPD" file for the outside wavefront-analysis program "ABERRATOR":
// the full-field wavefront on the nodes (i s, j s) of a square grid that lie
// inside the pupil circle (rim included), s = R / N, as text lines
// "λnm,D", then "i,j,w" per node, "MASK", then "i,j,mask" per node, every
// line ended by CR LF.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/wavefront/wavefront_sampler.h"

namespace voran {

struct Design;

struct OpdExportSettings {
    int slot = 1;             // wavelength slot traced, in double precision
    int half = 50;            // N: nodes -N..N across each axis (50, 100, 150 or 200)
    double imageDistance = 0; // flat image surface, mm from the last vertex (used as given)
    double fieldY = 0, fieldX = 0; // half-field angles of an object at infinity, radians
    double objectHeight = 0;       // object point of a finite object, mm
    std::function<void(int done, int rows)> progress; // of the sampling
};

struct OpdExportNode {
    int i = 0, j = 0; // column and row from the pupil centre, -N..N (+X, +Y)
};

// The nodes inside the circle of radius N, row by row from j = -N up, each
// row from i = -N to +N: those with i^2 + j^2 <= N^2, 7845 for N = 50.
std::vector<OpdExportNode> OpdExportNodes(int half);

struct OpdExport {
    float wavelengthNm = 0;   // the slot's wavelength in nm (single precision)
    double diameter = 0;      // entrance-pupil diameter, mm
    std::vector<OpdExportNode> nodes;
    std::vector<double> waves;       // OPD per node, waves; 0 where masked
    std::vector<std::uint8_t> mask;  // 1 where the node's ray passed, 0 vignetted or obstructed
    double centreTerm = 0;           // the chief ray's distance to the reference sphere, signed, mm
};

// Samples the nodes (rays from the entrance pupil, vignetted ones masked).
// A beam radius that is not a number above 0 or N below 1 throws
// InputError before anything is traced; the sampler's errors pass through.
OpdExport ComputeOpdExport(const Design& design, const OpdExportSettings& settings);

// The file's text: 2n + 2 lines for n nodes, numbers with '.' and at most 15
// significant digits, integers plain. `progress` (0..100) follows the lines.
std::string OpdFileText(const OpdExport& data, const std::function<void(int percent)>& progress = {});

} // namespace voran
