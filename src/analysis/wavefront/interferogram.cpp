#include "analysis/wavefront/interferogram.h"

#include <algorithm>
#include <cmath>

#include "common/colour_level.h"
#include "common/errors.h"
#include "model/design.h"

namespace voran {

namespace {

// Refused before anything is traced: a step below 0 or not a number.
void CheckOpdPerFringe(double p) {
    if (!(p >= 0) || !std::isfinite(p)) throw InputError("OPD per Fringe must be a number above 0");
}

// The fringe levels, half a step apart from the top of the tilted wavefront
// to its bottom, are counted in a 16-bit integer.
constexpr double kMostFringeLevels = 32766;

} // namespace

void ComputeFringes(const WavefrontSample& w, double p, double tiltY, double tiltX,
                    InterferogramResult& out) {
    CheckOpdPerFringe(p);
    // The levels are spaced in the single precision the box's value is kept
    // in: a step that is 0 there is no step.
    const double step = static_cast<float>(p);
    if (!(step > 0)) throw InputError("OPD per Fringe must be a number above 0");
    const int s = w.size;
    const auto cells = static_cast<std::size_t>(s) * static_cast<std::size_t>(s);
    if (s <= 0 || w.opd.size() != cells || w.valid.size() != cells || !(w.wavelengthMm > 0))
        throw InputError("No wavefront grid to draw fringes of");
    // The tilts as waves of OPD at the top row and the left column.
    const double ty = tiltY * p, tx = tiltX * p;
    std::vector<double> tilted(cells);
    double hi = -999999999, lo = 999999999;
    bool any = false;
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j) {
            const auto c = static_cast<std::size_t>(i) * static_cast<std::size_t>(s) +
                           static_cast<std::size_t>(j);
            if (!w.valid[c]) continue;
            const double afterY = w.opd[c] / w.wavelengthMm + (s - i) * ty / s;
            const double after = afterY + (s - j) * tx / s;
            hi = std::max({hi, afterY, after});
            lo = std::min({lo, afterY, after});
            tilted[c] = after;
            any = true;
        }
    if (!any) throw InputError("No ray passed the system: no fringes to draw");
    if (!std::isfinite(hi) || !std::isfinite(lo)) throw InputError("Test-plate tilt too large");
    if (!(std::nearbyint(2 * (hi - lo) / step + 1) <= kMostFringeLevels))
        throw InputError("OPD per Fringe too small for the wavefront: too many fringes to draw");
    out.brightness.assign(cells, 0);
    for (std::size_t c = 0; c < cells; ++c) {
        if (!w.valid[c]) continue;
        // Fringes below the first level: the fraction of a fringe sets the
        // place on the triangle wave, bright at whole fringes.
        const double u = (hi - tilted[c]) / step;
        const double f = u - std::floor(u);
        out.brightness[c] = static_cast<std::uint8_t>(ColourLevel(255 * std::fabs(1 - 2 * f)));
    }
    out.tiltedMax = hi;
    out.tiltedMin = lo;
}

void ComputeInterferogram(const Design& d, const InterferogramSettings& s,
                          InterferogramResult& out) {
    out.sampled = false;
    CheckOpdPerFringe(s.opdPerFringe);
    WavefrontSettings ws;
    ws.slot = s.slot;
    ws.gridSize = s.gridSize;
    ws.imageDistance = s.imageDistance;
    ws.imageRadius = s.imageRadius;
    ws.fieldY = s.fieldY;
    ws.fieldX = s.fieldX;
    ws.objectHeight = s.objectHeight;
    ws.progress = s.progress;
    out.brightness.clear();
    SampleWavefront(d, ws, out.sample);
    out.stats = ComputeWavefrontStats(out.sample);
    out.sampled = true;
    ComputeFringes(out.sample, s.opdPerFringe, s.tiltY, s.tiltX, out);
}

std::int32_t FringeColour(std::uint8_t v, FringeColourMode mode) {
    const std::int32_t b = v;
    switch (mode) {
    case FringeColourMode::Red: return b;
    case FringeColourMode::Green: return b << 8;
    case FringeColourMode::Grey: break;
    }
    return b | (b << 8) | (b << 16);
}

} // namespace voran
