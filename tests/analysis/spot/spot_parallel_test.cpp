// The spot diagram, both focusings and the wavefront sampler give the same
// bits on one thread as on several.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "analysis/spot/autofocus.h"
#include "analysis/spot/spot_diagram.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "common/parallel.h"
#include "test_designs.h"

namespace voran {
namespace {

// Six wavelengths with a little dispersion in the glasses.
std::unique_ptr<Design> DispersedTriplet() {
    auto d = test::CookeTripletInnerStop();
    d->WavelengthCount = 6;
    for (int k = 1; k <= 6; ++k) {
        d->Wavelength[k] = 0.45f + 0.05f * static_cast<float>(k);
        d->WavelengthWeight[k] = 0.5f + 0.1f * static_cast<float>(k);
        for (int i = 1; i <= d->SurfaceCount; ++i) {
            const double n = d->index(1, i);
            d->setIndex(k, i, n == 1 ? n : n + 0.002 * (3 - k));
        }
    }
    return d;
}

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
    for (const SpotRay& ray : r.rays)
        for (std::uint64_t b : Bits({ray.x, ray.y, static_cast<double>(ray.vignetted)}))
            bits.push_back(b);
    return bits;
}

TEST(ParallelResults, SameBitsWithOneTwoAndEightThreads) {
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
    for (int threads : {1, 2, 8}) {
        SetParallelThreadCount(threads);
        std::vector<std::uint64_t> bits = SpotBits(ComputeSpotDiagram(*d, spot));
        ASSERT_GT(bits.size(), 30000u);
        bits.push_back(std::bit_cast<std::uint32_t>(AutoFocusGeometric(*d, spot.wavelengths)));
        bits.push_back(std::bit_cast<std::uint32_t>(AutoFocusWavefront(*d, 2, d->ReferenceBfl)));
        const WavefrontSample w = SampleWavefront(*d, wave);
        ASSERT_GT(w.validCount, 2000);
        for (std::size_t c = 0; c < w.opd.size(); ++c)
            for (std::uint64_t b : Bits({w.opd[c], w.defocus[c], static_cast<double>(w.valid[c])}))
                bits.push_back(b);
        if (first.empty())
            first = bits;
        else
            EXPECT_TRUE(bits == first) << threads << " threads differ from one";
    }
    SetParallelThreadCount(initial);
}

} // namespace
} // namespace voran
