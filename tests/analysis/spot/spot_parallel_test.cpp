// Every analysis that spreads its work over the cores gives the same bits
// on one thread as on several: the spot diagram, both focusings, the
// wavefront sampler, its statistics and map, the Zernike fit, the
// diffraction PSF, MTF and colour image, the ghost table and the sweeps.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "analysis/diffraction/colour_image.h"
#include "analysis/diffraction/mtf.h"
#include "analysis/diffraction/psf.h"
#include "analysis/layout/ghost.h"
#include "analysis/spot/autofocus.h"
#include "analysis/spot/spot_diagram.h"
#include "analysis/sweeps/wavefront_sweep.h"
#include "analysis/wavefront/wavefront_map.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "analysis/wavefront/zernike_fit.h"
#include "common/parallel.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

// Six wavelengths with a little dispersion in the glasses.
std::unique_ptr<Design> DispersedTriplet() {
    auto d = test::CookeTripletInnerStop();
    d->WavelengthCount = 6;
    // Index 0 is left alone, since wavelengths count from 1 here. The six run from 0.50 (k = 1) to
    // 0.75 (k = 6), with weights rising from 0.6 to 1.1, so a sum taken in another order has
    // unequal terms to round.
    for (int k = 1; k <= 6; ++k) {
        d->Wavelength[k] = 0.45f + 0.05f * static_cast<float>(k);
        d->WavelengthWeight[k] = 0.5f + 0.1f * static_cast<float>(k);
        for (int i = 1; i <= d->SurfaceCount; ++i) {
            const double n = d->index(1, i);
            // The exact comparison with 1 keeps a medium of index 1 free of dispersion.
            d->setIndex(k, i, n == 1 ? n : n + 0.002 * (3 - k));
        }
    }
    return d;
}

// Comparing bit patterns is stricter than comparing doubles: 0.0 and -0.0 differ here, while a NaN
// equals another NaN of the same pattern.
std::vector<std::uint64_t> Bits(std::initializer_list<double> values) {
    std::vector<std::uint64_t> bits;
    for (double v : values)
        bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

std::vector<std::uint64_t> SpotBits(const SpotDiagramResult& r) {
    std::vector<std::uint64_t> bits =
        Bits({r.referenceX, r.referenceY, r.diameter, r.centroidX, r.centroidY, r.varianceX,
              r.varianceY, r.rmsRadius, r.imageHeight, r.vignettedPercent,
              static_cast<double>(r.passed), static_cast<double>(r.vignetted)});
    // The rays go in by position, so the same rays in another order count as a difference too.
    for (const SpotRay& ray : r.rays)
        for (std::uint64_t b : Bits({ray.x, ray.y, static_cast<double>(ray.vignetted)}))
            bits.push_back(b);
    return bits;
}

// The run on one thread must stay first: both tests take the first pass as the reference for the
// others. 3 adds a count that is not a power of two.
constexpr int kThreadCounts[] = {1, 2, 3, 8};

// The bits of the values handed in, in order; an empty optional as a NaN
// pattern of its own.
class BitList {
public:
    BitList& operator<<(double v) {
        bits_.push_back(std::bit_cast<std::uint64_t>(v));
        return *this;
    }
    // Widening a float to double is exact, so two different floats cannot end up with the same
    // bits.
    BitList& operator<<(float v) { return *this << static_cast<double>(v); }
    BitList& operator<<(int v) { return *this << static_cast<double>(v); }
    BitList& operator<<(const std::optional<double>& v) {
        if (v) return *this << *v;
        // A missing value still takes one word, which keeps the later values in step and tells it
        // apart from a 0.
        bits_.push_back(~std::uint64_t{0});
        return *this;
    }
    BitList& operator<<(const std::optional<float>& v) {
        // The float goes through the overload above, so an empty one leaves the same mark as an
        // empty double.
        return *this << (v ? std::optional<double>(*v) : std::nullopt);
    }
    // The length goes in before the elements, so the split between neighbouring vectors counts:
    // {1, 2} then {3} gives 2, 1, 2, 1, 3, while {1} then {2, 3} gives 1, 1, 2, 2, 3.
    template <typename T> BitList& operator<<(const std::vector<T>& values) {
        *this << static_cast<int>(values.size());
        for (const T& v : values)
            *this << v;
        return *this;
    }
    std::size_t size() const { return bits_.size(); }
    bool operator==(const BitList&) const = default;

private:
    std::vector<std::uint64_t> bits_;
};

TEST(ParallelResults, SameBitsWithOneTwoAndEightThreads) {
    // The thread count outlives the test, so the value found here is put back at the end for
    // whatever runs next.
    const int initial = ParallelThreadCount();
    auto d = DispersedTriplet();
    SpotSettings spot;
    spot.gridDensity = 60; // over 30000 rays: many chunks
    spot.fullField = true;
    spot.fieldYDegrees = 3;
    spot.fieldXDegrees = 1;
    spot.imageDistance = d->ReferenceBfl;
    spot.wavelengths.fill(true);
    WavefrontSettings wave;
    wave.imageDistance = d->ReferenceBfl;
    wave.fieldY = 0.03;
    wave.gridSize = 64;

    std::vector<std::uint64_t> first;
    for (int threads : kThreadCounts) {
        SetParallelThreadCount(threads);
        std::vector<std::uint64_t> bits = SpotBits(ComputeSpotDiagram(*d, spot));
        // SpotBits gives 12 summary words and three per ray, so passing this floor takes at least
        // 9997 rays. It also keeps two empty results from counting as agreement.
        ASSERT_GT(bits.size(), 30000u);
        // The focus shift is a float: its 32 bits are taken as they are and widened to one word of
        // the list.
        bits.push_back(std::bit_cast<std::uint32_t>(AutoFocusGeometric(*d, spot.wavelengths)));
        bits.push_back(std::bit_cast<std::uint32_t>(AutoFocusWavefront(*d, 2, d->ReferenceBfl)));
        const WavefrontSample w = SampleWavefront(*d, wave);
        ASSERT_GT(w.validCount, 2000);
        // Every cell goes in, also those not marked valid, so what the sampler leaves in unused
        // cells must agree as well.
        for (std::size_t c = 0; c < w.opd.size(); ++c)
            for (std::uint64_t b : Bits({w.opd[c], w.defocus[c], static_cast<double>(w.valid[c])}))
                bits.push_back(b);
        // An empty list means that no pass has finished yet, which works because the size check
        // above rules out an empty result.
        if (first.empty())
            first = bits;
        else
            EXPECT_TRUE(bits == first) << threads << " threads differ from one";
    }
    SetParallelThreadCount(initial);
}

// The wavefront map at its finest grid (several chunks of statistics and
// colours), the Zernike fit of a 64 x 64 grid (several chunks of samples),
// the PSF and MTF, the colour image, the ghost table and the sweeps.
TEST(ParallelResults, WavefrontDiffractionGhostsAndSweepsSameBitsOnAnyThreadCount) {
    const int initial = ParallelThreadCount();
    auto d = test::CookeTriplet();
    d->FocalRatio = 5; // the MTF's cut-off
    auto typed = test::CookeTripletTyped();
    // The same field of 10 degrees in radians, for the settings that take fieldY; the PSF settings
    // below take it in degrees.
    const double field = 10 * kRadiansPerDegree;

    std::optional<BitList> first;
    for (int threads : kThreadCounts) {
        SetParallelThreadCount(threads);
        BitList bits;

        WavefrontSettings map;
        map.imageDistance = d->ReferenceBfl;
        map.fieldY = field;
        map.gridSize = 256;
        const WavefrontSample big = SampleWavefront(*d, map);
        // The grid has 256 x 256 = 65536 cells, and a full disc would fill about 51000 of them, so
        // this floor asks for a largely open pupil.
        ASSERT_GT(big.validCount, 40000);
        const WavefrontStats stats = ComputeWavefrontStats(big);
        bits << big.validCount << stats.min << stats.max << stats.pv << stats.mean << stats.rms
             << stats.strehl << stats.count;
        // The colours depend on the sample and on its statistics, so a difference in either can
        // show up here again.
        for (const std::int32_t colour : WavefrontMapColours(big, stats))
            bits << colour;

        // Only the grid changes; field and image distance carry over from the map above.
        map.gridSize = 64;
        const WavefrontSample fitted = SampleWavefront(*d, map);
        const ZernikeFit fit = FitZernike(fitted, d->EntranceBeamRadius);
        ASSERT_GT(fit.samples, 3000);
        bits << fit.samples;
        for (const double c : fit.coef)
            bits << c;

        DiffractionPsfSettings psf;
        psf.halfCount = 32;
        psf.imageDistance = d->ReferenceBfl;
        psf.fullField = true;
        psf.fieldYDegrees = 10;
        const DiffractionPsfResult p = ComputeDiffractionPsf(*d, psf);
        bits << p.intensity << p.min << p.max << p.rms << p.strehl << p.passing;

        DiffractionMtfSettings mtf;
        mtf.halfCount = 32;
        mtf.fieldY = field;
        mtf.imageDistance = d->ReferenceBfl;
        const DiffractionMtfResult m = ComputeDiffractionMtf(*d, mtf);
        bits << m.tangential << m.sagittal << m.cutoff;

        ColourImageSettings colour;
        colour.imageDistance = typed->ReferenceBfl;
        colour.fullField = true;
        colour.fieldYDegrees = 5;
        const ColourImageResult image = ComputeColourImage(*typed, colour);
        for (const ColourPassResult& pass : image.passes)
            bits << pass.intensity << pass.min << pass.max << pass.passing;
        for (const std::vector<int>& channel : image.sum)
            bits << channel;
        bits << image.rgb;

        GhostSettings ghost;
        ghost.fullField = true;
        ghost.fieldAngleY = 10;
        ghost.imageDistance = d->ReferenceBfl;
        for (const GhostRow& row : GhostTable(*d, ghost))
            bits << row.first << row.second << row.blurDiameter << row.blurHeight
                 << row.firstOrder.efl << row.firstOrder.bfl << row.passedPercent;

        for (const SweepKind kind : {SweepKind::RmsVsField, SweepKind::StrehlVsField}) {
            const WavefrontSweepResult sweep =
                SweepAgainstField(*d, kind, 1, d->ReferenceBfl, 10, 0);
            // The plotted values are floats and could round away a difference in the last bits, so
            // the RMS values in double go in beside them.
            bits << sweep.plot.values << sweep.rms;
        }
        const WavefrontSweepResult focus =
            SweepAgainstFocus(*d, SweepKind::RmsVsFocus, 1, d->ReferenceBfl, 0.5);
        bits << focus.plot.values << focus.rms;

        if (!first)
            first = bits;
        else
            EXPECT_TRUE(bits == *first) << threads << " threads differ from one";
    }
    SetParallelThreadCount(initial);
}

} // namespace
} // namespace voran
