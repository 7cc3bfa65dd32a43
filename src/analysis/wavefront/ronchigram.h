// The Ronchi test: a square grid of rays from the entrance pupil (on axis,
// or from a finite object's point) traced to a line grating at the image
// distance; each cell of the pupil shows the parity of the grating stripe
// its ray lands in, the central stripe centred on the chief ray's landing.
// Plus the 5 x 5 smoothing that softens the stepped stripe edges.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/errors.h"

namespace voran {

struct Design;

// The densest grid the window lays (its slider's high end), N.
constexpr int kDensestRonchigram = 140;

struct RonchigramSettings {
    int slot = 1;               // wavelength slot traced
    int density = 80;           // N: 2N rows and 2N columns of cells over the pupil's square
    double gratingDistance = 0; // mm from the last vertex; 0 means ReferenceBfl
    double frequency = 10;      // grating lines per mm, above 0
};

enum class RonchiCell : std::uint8_t {
    Outside,   // no ray: the picture's back colour
    Even,      // an even stripe
    Odd,       // an odd stripe (the central one is odd)
    Vignetted, // the ray was stopped by a rim or an obstruction
};

struct RonchigramResult {
    int size = 0;                  // 2N
    double radius = 0;             // entrance beam radius R, mm
    double step = 0;               // cell side R / N, mm
    std::vector<RonchiCell> cells; // row by row from the top (+y), left (-x) first
    double chiefX = 0, chiefY = 0; // the chief ray's landing on the grating, mm
    int rays = 0;                  // rays traced, the chief ray included
    double grating = 0;            // the grating's distance used, mm
    double stripeWidth = 0;        // of one line and of one gap on the grating, mm
    // The largest change of the landing's x between two cells next to each
    // other along a row or a column whose rays both reach the grating, mm.
    double largestStep = 0;
    int chosenSize = 0; // 2N of the density asked for
};

// Whether the cells show every stripe: neighbours whose landings lie more
// than a stripe apart can step over one.
bool CellsShowStripes(const RonchigramResult& result);

// No grid up to 2 kDensestRonchigram rows shows the stripes.
class StripesTooDense : public InputError {
public:
    StripesTooDense();
};

// Traces the grid. A density below 1, a beam radius or frequency that is not
// a number above 0, or a wavelength slot out of range throws InputError
// before anything is traced; the chief ray's failure (a miss) throws the
// kernel's error. A ray that is vignetted is stopped there and marked, so a
// clipped ray that would then miss spoils nothing; a ray that misses a
// surface without being clipped throws. The chief ray is never vignetted:
// it sets the stripes' centre even behind an obstruction.
RonchigramResult ComputeRonchigram(const Design& design, const RonchigramSettings& settings);
// The same, on a denser grid up to kDensestRonchigram where the settings'
// own does not show the stripes (CellsShowStripes): one that does, found
// from how far apart the landings lie, at most a few in a hundred past the
// least. Throws StripesTooDense
// where none does, and as ComputeRonchigram.
RonchigramResult ComputeRonchigramShowingStripes(const Design& design,
                                                 const RonchigramSettings& settings);

// The stripe colours (red in the low byte): colour B paints the odd
// stripes, the central one among them: RGB(230, 230, 230) with a bright
// centre, black with a dark one; colour A the even ones; RGB(80, 0, 0) a
// vignetted ray.
std::int32_t RonchiCellColour(RonchiCell cell, bool darkCentre);

// An image of (blue, green, red) levels, row by row from the top.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::array<std::uint8_t, 3>> bgr;
};

// The 5 x 5 mean of every pixel at least 2 pixels from each edge, as the
// running sum rounded to a whole level after each of the 25 additions: each
// neighbour adds its level times 1/25 rounded, so a uniform 230 becomes
// 225, 255 becomes 250 and 80 becomes 75. The 2-pixel frame comes out
// black. The result has the input's size.
PixelImage SmoothFringes(const PixelImage& image);

} // namespace voran
