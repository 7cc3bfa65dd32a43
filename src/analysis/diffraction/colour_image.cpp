#include "analysis/diffraction/colour_image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "analysis/diffraction/pupil_function.h"
#include "common/number_text.h"
#include "common/parallel.h"
#include "model/kernel.h"
#include "model/medium_index.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {

constexpr int kDirectMedium = 4; // MediumSource of typed indices
constexpr std::size_t kCells =
    static_cast<std::size_t>(ColourImageResult::kSize) * ColourImageResult::kSize;
// A cap on one pass's share of a channel, far above what is shown, so that
// a range that is a sliver of the peak cannot overflow the sums.
constexpr double kMaxShare = 1 << 20;

// One pass: the wavefront at the pass's wavelength and indices, its PSF,
// the intensity range. Each pass starts from its own paraxial exit pupil,
// so the passes share nothing and may run at once.
void RunPass(const Design& d, const ColourImageSettings& s, const IndexColumn& column,
             float wavelength, DiffractionPsfScratch& scratch, ColourPassResult& out) {
    WavefrontSettings w =
        DiffractionSampling(kColourPupilHalfCount, 1, s.imageDistance, s.imageRadius);
    // The working column is held in single precision, as the pass wavelength.
    IndexColumn single = column;
    for (double& n : single)
        n = static_cast<float>(n);
    w.indexColumn = single;
    w.columnWavelengthMm = static_cast<float>(static_cast<double>(wavelength) / 1000);
    // On axis a finite object is a point just off the axis, so that its
    // chief ray has a direction.
    w.objectHeight = SamplingLength(d, 0.01);
    if (s.fullField) {
        w.fieldY = s.fieldYDegrees * kRadiansPerDegree;
        w.fieldX = s.fieldXDegrees * kRadiansPerDegree;
        w.objectHeight = d.ObjectHeight;
    }
    SampleWavefront(d, w, scratch.sample);
    PsfSettings p;
    p.transformSize = ColourImageResult::kSize;
    PointSpreadFunction psf;
    FormPointSpreadFunctionOfImage(d, w, d.EntranceBeamRadius, kFinestPupilRows, p, scratch.sample,
                                   scratch.grid, psf);
    out.wavelength = wavelength;
    out.wavelengthMm = scratch.sample.wavelengthMm;
    out.exitPupil = scratch.sample.exitPupil;
    out.passing = psf.passing;
    out.formedRows = psf.formedRows;
    out.shareKept = psf.shareKept;
    out.intensity = std::move(psf.intensity);
    out.min = static_cast<float>(psf.min);
    out.max = static_cast<float>(psf.max);
    out.range = out.max - out.min;
    // The colour divides by the range: a pupil with no passing sample (or a
    // single one, whose transform is flat) has none.
    if (out.passing == 0)
        throw InputError("No ray reaches the image: every pupil sample is stopped or misses the "
                         "beam at " +
                         FixedText(wavelength, 4) + " um");
    if (!(out.range > 0) || !std::isfinite(out.range))
        throw InputError("Too few rays reach the image to form it at " + FixedText(wavelength, 4) +
                         " um (" + std::to_string(out.passing) + " pupil sample)");
}

} // namespace

DirectWavelengthsError::DirectWavelengthsError(int surface)
    : InputError(std::string(kDirectWavelengthWarning)), surface_(surface) {}

ColourPassColumns ColourPassIndices(const Design& d) {
    ColourPassColumns c;
    GlassRegisters r;
    for (IndexColumn& column : c.index)
        column[0] = 1;
    for (int i = 1; i <= d.SurfaceCount; ++i) {
        if (d.MediumSource[i] == kDirectMedium && d.WavelengthCount < 3)
            throw DirectWavelengthsError(i);
        for (int k = 0; k < kColourPasses; ++k) {
            const std::optional<double> n =
                MediumIndexAt(d, r, i, kColourPassWavelengths[static_cast<std::size_t>(k)]);
            if (!n)
                throw InputError("Surface " + std::to_string(i) +
                                 ": its medium gives no refractive index");
            c.index[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = *n;
        }
    }
    return c;
}

ColourImageResult ComputeColourImage(const Design& d, const ColourImageSettings& s) {
    ColourImageScratch scratch;
    return ComputeColourImage(d, s, scratch);
}

ColourImageResult ComputeColourImage(const Design& d, const ColourImageSettings& s,
                                     ColourImageScratch& scratch) {
    const ColourPassColumns columns = ColourPassIndices(d);
    ColourImageResult r;

    // The passes on the cores; progress is reported only on the calling
    // thread, the one that may touch the window.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> done{0};
    int reported = 0;
    ParallelFor(kColourPasses, 1, [&](int begin, int end) {
        for (int k = begin; k < end; ++k) {
            const auto pass = static_cast<std::size_t>(k);
            RunPass(d, s, columns.index[pass], kColourPassWavelengths[pass], scratch.pass[pass],
                    r.passes[pass]);
            const int finished = ++done;
            if (s.progress && std::this_thread::get_id() == caller) {
                reported = finished;
                s.progress(finished);
            }
        }
    });
    if (s.progress && reported < kColourPasses) s.progress(kColourPasses);

    // Each pass's share of every channel, rounded, then summed in int: a
    // pass whose minimum is above 0 can give a little more than its factor.
    for (std::vector<int>& channel : r.sum)
        channel.assign(kCells, 0);
    for (std::size_t k = 0; k < r.passes.size(); ++k) {
        const ColourPassResult& p = r.passes[k];
        const double range = p.range;
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const int factor = kColourPassFactors[k][ch];
            if (factor == 0) continue;
            std::vector<int>& channel = r.sum[ch];
            for (std::size_t c = 0; c < kCells; ++c)
                channel[c] += static_cast<int>(
                    std::nearbyint(std::min(kMaxShare, factor * (p.intensity[c] / range))));
        }
    }
    r.rgb.resize(kCells);
    for (std::size_t c = 0; c < kCells; ++c) {
        const auto level = [&](std::size_t ch) { return std::clamp(r.sum[ch][c], 0, 255); };
        r.rgb[c] = level(0) | (level(1) << 8) | (level(2) << 16);
    }
    return r;
}

ColourImageView ColourImageViewFor(double zoom) {
    const auto zf = static_cast<float>(zoom);
    if (zf == 0 || !std::isfinite(zf)) throw InputError("The zoom must be a number other than 0");
    const auto z = static_cast<double>(1.0f / zf);
    constexpr double half = ColourImageResult::kSize / 2;
    ColourImageView v;
    v.left = v.top = half - half * z;
    v.right = v.bottom = half * z + half - 1;
    if (!std::isfinite(v.left) || !std::isfinite(v.right))
        throw InputError("The zoom must be a number other than 0");
    return v;
}

} // namespace voran
