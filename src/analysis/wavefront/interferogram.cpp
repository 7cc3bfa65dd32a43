#include "analysis/wavefront/interferogram.h"

#include <algorithm>
#include <cmath>
#include <string>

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

// The levels are spaced in the single precision the box's value is kept
// in: a step that is 0 there is no step.
double FringeStep(double p) {
    CheckOpdPerFringe(p);
    const double step = static_cast<float>(p);
    if (!(step > 0)) throw InputError("OPD per Fringe must be a number above 0");
    return step;
}

// The OPD of each valid cell after the tilts, waves (tiltY·p waves added to
// the top row, falling linearly to 0 one row below the bottom, tiltX·p to
// the left column alike), and the extremes seen after the Y tilt alone or
// after both.
struct TiltedWavefront {
    std::vector<double> waves;
    double hi = -999999999, lo = 999999999;
};

void Tilt(const WavefrontSample& w, double p, double tiltY, double tiltX, TiltedWavefront& out) {
    const int s = w.size;
    const auto cells = static_cast<std::size_t>(s) * static_cast<std::size_t>(s);
    if (s <= 0 || w.opd.size() != cells || w.valid.size() != cells || !(w.wavelengthMm > 0))
        throw InputError("No wavefront grid to draw fringes of");
    // The tilts as waves of OPD at the top row and the left column.
    const double ty = tiltY * p, tx = tiltX * p;
    out.waves.assign(cells, 0);
    out.hi = -999999999;
    out.lo = 999999999;
    bool any = false;
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j) {
            const auto c = static_cast<std::size_t>(i) * static_cast<std::size_t>(s) +
                           static_cast<std::size_t>(j);
            if (!w.valid[c]) continue;
            const double afterY = w.opd[c] / w.wavelengthMm + (s - i) * ty / s;
            const double after = afterY + (s - j) * tx / s;
            out.hi = std::max({out.hi, afterY, after});
            out.lo = std::min({out.lo, afterY, after});
            out.waves[c] = after;
            any = true;
        }
    if (!any) throw InputError("No ray passed the system: no fringes to draw");
    if (!std::isfinite(out.hi) || !std::isfinite(out.lo))
        throw InputError("Test-plate tilt too large");
}

double LargestStep(const WavefrontSample& w, const TiltedWavefront& t) {
    const auto n = static_cast<std::size_t>(w.size);
    double largest = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t c = i * n + j;
            if (!w.valid[c]) continue;
            if (j + 1 < n && w.valid[c + 1])
                largest = std::max(largest, std::fabs(t.waves[c + 1] - t.waves[c]));
            if (i + 1 < n && w.valid[c + n])
                largest = std::max(largest, std::fabs(t.waves[c + n] - t.waves[c]));
        }
    return largest;
}

// Neighbours at most this many fringes apart show every fringe.
constexpr double kMostFringeStep = 0.5;

} // namespace

FringesTooDense::FringesTooDense(bool tilted)
    : InputError("No grid up to " + std::to_string(kFinestInterferogramGrid) + "x" +
                 std::to_string(kFinestInterferogramGrid) +
                 " shows these fringes: set a larger OPD per Fringe" +
                 (tilted ? " or less tilt." : ".")) {}

double LargestFringeStep(const WavefrontSample& w, double p, double tiltY, double tiltX) {
    const double step = FringeStep(p);
    TiltedWavefront t;
    Tilt(w, p, tiltY, tiltX, t);
    return LargestStep(w, t) / step;
}

bool CellsShowFringes(const WavefrontSample& w, double p, double tiltY, double tiltX) {
    return LargestFringeStep(w, p, tiltY, tiltX) <= kMostFringeStep;
}

void ComputeFringes(const WavefrontSample& w, double p, double tiltY, double tiltX,
                    InterferogramResult& out) {
    const double step = FringeStep(p);
    TiltedWavefront t;
    Tilt(w, p, tiltY, tiltX, t);
    const double hi = t.hi, lo = t.lo;
    if (!(std::nearbyint(2 * (hi - lo) / step + 1) <= kMostFringeLevels))
        throw InputError("OPD per Fringe too small for the wavefront: too many fringes to draw");
    out.brightness.assign(t.waves.size(), 0);
    for (std::size_t c = 0; c < t.waves.size(); ++c) {
        if (!w.valid[c]) continue;
        // Fringes below the first level: the fraction of a fringe sets the
        // place on the triangle wave, bright at whole fringes.
        const double u = (hi - t.waves[c]) / step;
        const double f = u - std::floor(u);
        out.brightness[c] = static_cast<std::uint8_t>(ColourLevel(255 * std::fabs(1 - 2 * f)));
    }
    out.tiltedMax = hi;
    out.tiltedMin = lo;
}

WavefrontSettings InterferogramSampling(const InterferogramSettings& s) {
    WavefrontSettings ws;
    ws.slot = s.slot;
    ws.gridSize = s.gridSize;
    ws.imageDistance = s.imageDistance;
    ws.imageRadius = s.imageRadius;
    ws.fieldY = s.fieldY;
    ws.fieldX = s.fieldX;
    ws.objectHeight = s.objectHeight;
    ws.progress = s.progress;
    return ws;
}

void ComputeInterferogram(const Design& d, const InterferogramSettings& s,
                          InterferogramResult& out) {
    out.sampled = false;
    CheckOpdPerFringe(s.opdPerFringe);
    WavefrontSettings ws = InterferogramSampling(s);
    out.brightness.clear();
    out.chosenGrid = s.gridSize;
    SampleWavefront(d, ws, out.sample);
    out.stats = ComputeWavefrontStats(out.sample);
    out.sampled = true;
    FringeStep(s.opdPerFringe); // a step that draws nothing is said as such
    if (!CellsShowFringes(out.sample, s.opdPerFringe, s.tiltY, s.tiltX)) {
        WavefrontSample finer;
        bool shown = false;
        for (int rows = 2 * s.gridSize; rows <= kFinestInterferogramGrid && !shown; rows *= 2) {
            ws.gridSize = rows;
            try {
                SampleWavefront(d, ws, finer);
                shown = CellsShowFringes(finer, s.opdPerFringe, s.tiltY, s.tiltX);
            } catch (const std::exception&) {
                // no picture comes from this grid either
            }
        }
        if (!shown) throw FringesTooDense(s.tiltY != 0 || s.tiltX != 0);
        std::swap(out.sample, finer);
    }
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
