/*
 * Turns wavefront values into packed colours for the map and for its colour bar. The map path
 * divides each cell's OPD by the wavelength and picks a band and a level within it; the bar path
 * takes the band and level straight from an integer step. Both switches must keep the same five
 * formulas, or the bar no longer matches the map.
 */
#include "analysis/wavefront/wavefront_map.h"

#include <algorithm>
#include <cmath>

#include "analysis/plot_range.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/colour_level.h"
#include "common/number_text.h"
#include "common/parallel.h"
#include "model/design.h"

namespace voran {

bool IsFlatWavefront(double pv) { return ReadsAsZero(pv, kWavefrontLabelDecimals); }

std::int32_t WavefrontMapColour(double w, double min, double pv) {
    // Returning here also keeps a zero pv from reaching the divisions by band below.
    if (IsFlatWavefront(pv)) return Rgb(0, 255, 0);
    const double band = pv / 5;
    int k = 0; // band 0..4, a value on a limit in the lower one
    while (k < 4 && w > min + (k + 1) * band)
        ++k;
    // The position within the band, scaled to 0..255: with min 0 and pv 1, w = 0.5 gives k = 2 and
    // (0.5 - 0.4) / 0.2 * 255 = 127.5. The cap at 255 absorbs rounding past the band's upper
    // limit.
    const double v = std::fabs((w - (min + k * band)) / band * 255);
    const int level = ColourLevel(static_cast<float>(std::min(v, 255.0)));
    // Each band starts on the colour the one before ends on, so the ramp has no jumps.
    switch (k) {
    case 0: return Rgb(0, 0, level);
    case 1: return Rgb(0, level, 255);
    case 2: return Rgb(0, 255, 255 - level);
    case 3: return Rgb(level, 255, 0);
    default: return Rgb(255, 255 - level, 0);
    }
}

std::int32_t WavefrontBarColour(int level) {
    if (level < 0) level = 0;
    if (level > 1279) level = 1279;
    // Five bands of 256 steps: level 700 is band 2, step 188, giving Rgb(0, 255, 67).
    const int i = level % 256;
    switch (level / 256) {
    case 0: return Rgb(0, 0, i);
    case 1: return Rgb(0, i, 255);
    case 2: return Rgb(0, 255, 255 - i);
    case 3: return Rgb(i, 255, 0);
    default: return Rgb(255, 255 - i, 0);
    }
}

std::vector<std::int32_t> WavefrontMapColours(const WavefrontSample& sample,
                                              const WavefrontStats& stats) {
    std::vector<std::int32_t> colours(sample.opd.size());
    // Each cell on its own: any number of threads give the same picture.
    ParallelFor(static_cast<int>(colours.size()), 4096, [&](int begin, int end) {
        // A cell without a ray holds an OPD of 0, so valid has to be tested before the value is
        // coloured.
        for (auto c = static_cast<std::size_t>(begin); c < static_cast<std::size_t>(end); ++c)
            colours[c] = sample.valid[c] ? WavefrontMapColour(sample.opd[c] / sample.wavelengthMm,
                                                              stats.min, stats.pv)
                                         : Rgb(255, 255, 255);
    });
    return colours;
}

} // namespace voran
