// The simulated colour diffraction image: the diffraction PSF of one field
// point at four fixed wavelengths (green, blue, red, violet), each scaled by
// its own intensity range, tinted with fixed channel factors and summed into
// a 256 x 256 RGB image of what the eye would see of a star. The passes are
// independent and run on the cores; the design is never changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/diffraction/psf.h"
#include "common/errors.h"
#include "model/design.h"
#include "model/paraxial_trace.h"

namespace voran {

constexpr int kColourPasses = 4;
// The pass wavelengths, micrometres, in pass order.
constexpr std::array<float, kColourPasses> kColourPassWavelengths = {0.546f, 0.4861f, 0.6562f,
                                                                     0.435835f};
// Each pass's weight in the red, green and blue channels: the blue and red
// lines a little under the green, the violet one split into red and blue.
constexpr std::array<std::array<int, 3>, kColourPasses> kColourPassFactors = {
    {{0, 255, 0}, {0, 0, 225}, {225, 0, 0}, {42, 0, 46}}};

// Thrown when a typed-index medium cannot give indices at other wavelengths
// because its series was fitted to fewer than three; what() is the
// three-line kDirectWavelengthWarning.
class DirectWavelengthsError : public InputError {
public:
    explicit DirectWavelengthsError(int surface);
    int surface() const { return surface_; }

private:
    int surface_;
};

// The index columns of the four passes: element i the signed index of the
// medium after surface i at that pass's wavelength, as MediumIndexAt gives
// it (the sign of a glass follows slot 1, air carries its own); element 0
// is 1. Elements above SurfaceCount are 0.
struct ColourPassColumns {
    std::array<IndexColumn, kColourPasses> index{};
};

// Computes the columns. Throws DirectWavelengthsError for a typed-index
// medium in a design with fewer than three wavelengths, InputError for a
// surface whose medium gives no index, and the glass look-up's errors.
ColourPassColumns ColourPassIndices(const Design& design);

struct ColourImageSettings {
    bool fullField = false; // else on axis
    // The half-field angles, degrees, at full field for an object at
    // infinity; a finite object then sits at the design's ObjectHeight.
    double fieldYDegrees = 0, fieldXDegrees = 0;
    double imageDistance = 0; // image surface, mm from the last vertex, used as given
    double imageRadius = 0;   // radius of the image surface, mm; 0 is flat
    // Called on the calling thread with the number of passes finished so
    // far, as passes finish there and once with 4 at the end.
    std::function<void(int passesDone)> progress;
};

struct ColourPassResult {
    float wavelength = 0;    // micrometres
    double wavelengthMm = 0; // one wave, mm (single precision, as traced)
    // |transform|^2 of the pupil function, 256 x 256 row-major, zero
    // frequency at (128, 128); its sum is 256^2 times `passing`.
    std::vector<double> intensity;
    float min = 0, max = 0, range = 0; // extremes and their difference, single precision
    int passing = 0;                   // pupil samples that carry a phasor
    int formedRows = 0;                // pupil rows the PSF is formed from (64 or finer)
    double shareKept = 1;              // share of that PSF's light in the 256 x 256 cells
    double exitPupil = 0;              // exit-pupil plane of the samples, mm from the last vertex
};

struct ColourImageResult {
    static constexpr int kSize = 256; // cells per side
    std::array<ColourPassResult, kColourPasses> passes;
    // The channel sums before the clamp, [channel][row * 256 + column],
    // channel 0 red, 1 green, 2 blue: each pass's factor times its intensity
    // over its range, rounded (halves to even), added over the passes.
    std::array<std::vector<int>, 3> sum;
    // The cells' colours, each channel clamped to 0..255, red in the low
    // byte, row-major with row 0 at the top.
    std::vector<std::int32_t> rgb;

    int Sum(int channel, int row, int column) const {
        return sum[static_cast<std::size_t>(channel)]
                  [static_cast<std::size_t>(row) * kSize + static_cast<std::size_t>(column)];
    }
};

// Working storage of the passes (sampled pupils and transform grids); a
// window that keeps it saves fresh pages at every update.
struct ColourImageScratch {
    std::array<DiffractionPsfScratch, kColourPasses> pass;
};

// The pupil samples across the beam: 2N = 64 rows of 64.
constexpr int kColourPupilHalfCount = 32;

// Computes the image: the pass indices, then per pass (on the cores) the
// wavefront of a 64 x 64 pupil grid against that pass's own exit pupil,
// its PSF in a transform of 256 (FormPointSpreadFunctionOfImage: a pass
// the grid is too coarse for from a finer grid, the same 256 x 256 cells),
// its range and colour; then the sums. Throws what ColourPassIndices
// throws, the wavefront sampler's errors (a beam radius of 0, a ray that
// misses a surface, an afocal system), PupilGridTooCoarse when no grid up
// to kFinestPupilRows holds a pass's image, and InputError when no
// ray, or a single one, reaches the image (the pass's intensity has no
// range). The pass that fails first in pass order is
// reported; nothing is returned in part.
ColourImageResult ComputeColourImage(const Design& design, const ColourImageSettings& settings);
ColourImageResult ComputeColourImage(const Design& design, const ColourImageSettings& settings,
                                     ColourImageScratch& scratch);

// The picture's user scale at a zoom: with z = 1 / zoom, left and top at
// 128 - 128 z, right and bottom at 128 z + 127, so the view shows about the
// central 256 / zoom cells (0..255 at 1, 64..191 at 2); a negative zoom
// mirrors the view both ways. Throws InputError for a zoom of 0 or one
// whose view is not finite.
struct ColourImageView {
    double left = 0, top = 0, right = 0, bottom = 0;
};
ColourImageView ColourImageViewFor(double zoom);

} // namespace voran
