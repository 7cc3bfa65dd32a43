/*
 * Turns a design's wavefront into the rows of a text file, in two stages that keep nothing between
 * calls. ComputeOpdExport lays the nodes, hands them to the sampler as one list of pupil points
 * and converts the path differences from mm to waves. OpdFileText then only formats that result.
 * The position in the node list ties everything together: points, samples, values and mask share
 * it, so their order must not change separately.
 */
#include "analysis/wavefront/opd_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"
#include "common/parallel.h"
#include "model/design.h"
#include "model/pupil_grid.h"
#include "model/sampling_scale.h"

namespace voran {

// For half = 1 the order is (0,-1), (-1,0), (0,0), (1,0), (0,1), which is also the order of the
// file's lines.
std::vector<OpdExportNode> OpdExportNodes(int half) {
    std::vector<OpdExportNode> nodes;
    if (half < 1) return nodes;
    for (int j = -half; j <= half; ++j)
        for (int i = -half; i <= half; ++i)
            if (OnOrInsideRim(i, j, half)) nodes.push_back({i, j});
    return nodes;
}

OpdExport ComputeOpdExport(const Design& d, const OpdExportSettings& s) {
    const double radius = d.EntranceBeamRadius;
    if (!(radius > 0) || !std::isfinite(radius))
        throw InputError("Entrance beam radius must be above 0 to export the wavefront");
    if (s.half < 1 || s.half > 1000) throw InputError("OPD export grid out of range");
    OpdExport out;
    out.nodes = OpdExportNodes(s.half);
    // With R = 10 mm and N = 50 the step is 0.2 mm, so node i = 50 falls on the rim at 10 mm.
    const double step = radius / s.half;
    WavefrontSettings ws;
    ws.slot = s.slot;
    ws.singleIndex = false;
    ws.reference = ChiefReference::PupilPlaneOnly;
    ws.imageDistance = s.imageDistance;
    ws.imageRadius = 0;
    ws.fieldY = s.fieldY;
    ws.fieldX = s.fieldX;
    ws.objectHeight = s.objectHeight;
    ws.stopAtClip = true; // a clipped ray ends there, as a masked node
    ws.progress = s.progress;
    ws.points.reserve(out.nodes.size());
    const double scale = SamplingScale(radius);
    for (const OpdExportNode& n : out.nodes) // the row through the centre just off the axis
        ws.points.push_back({n.i * step, OffAxisRow(n.j * step, scale)});
    const WavefrontSample w = SampleWavefront(d, ws);
    out.wavelengthNm = d.Wavelength[s.slot] * 1000.0f;
    out.diameter = 2 * radius;

    // The chief ray's own way from the exit-pupil plane to the sphere, with
    // the sign that pulls a one-signed wavefront towards 0.
    double hi = -999999999, lo = 999999999;
    for (std::size_t c = 0; c < w.opd.size(); ++c) {
        if (!w.valid[c]) continue;
        if (w.opd[c] > hi) hi = w.opd[c];
        if (w.opd[c] < lo) lo = w.opd[c];
    }
    double centre = w.chiefSphere;
    auto sign = [](double v) { return (v > 0) - (v < 0); };
    // The sign changes only when the extremes lie on the same side of 0. OPDs of 0.002 to 0.005 mm
    // with a term of 0.003 mm take -0.003 and become -0.001 to 0.002; extremes of opposite sign
    // leave the sampler's sign as it is.
    if (w.validCount > 0 && sign(hi) == sign(lo)) {
        if (hi > 0) centre = -std::fabs(centre);
        if (hi < 0) centre = std::fabs(centre);
    }
    out.centreTerm = centre;
    out.waves.assign(w.opd.size(), 0);
    out.mask.assign(w.opd.size(), 0);
    for (std::size_t c = 0; c < w.opd.size(); ++c) {
        if (!w.valid[c]) continue;
        // The term is in mm, so it is added before the division into waves. Only values below 1e-5
        // need the decimal rounding, since from there up 15 significant digits end by the 19th
        // decimal; 1e-21 becomes 0.
        double v = (w.opd[c] + centre) / w.wavelengthMm;
        // Rounded to 20 decimals before the 15 significant digits.
        if (std::fabs(v) < 1e-5) v = std::round(v * 1e20) / 1e20;
        out.waves[c] = v;
        out.mask[c] = 1;
    }
    return out;
}

namespace {

void Append(std::string& s, int v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

void Append(std::string& s, double v) {
    if (v == 0) { // no "-0"
        s += '0';
        return;
    }
    // to_chars ignores the locale, so the decimal mark stays a point, and it adds no terminator,
    // hence the append up to r.ptr.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    s.append(buf, r.ptr);
}

} // namespace

std::string OpdFileText(const OpdExport& e, const std::function<void(int)>& progress) {
    const std::size_t n = e.nodes.size();
    if (e.waves.size() != n || e.mask.size() != n)
        throw InputError("OPD export data without a value and a mask per node");
    std::string s;
    s.reserve(64 + n * 40);
    s += PlainSingle(e.wavelengthNm);
    s += ',';
    s += PlainDouble(e.diameter);
    s += "\r\n";
    // Each section in chunks of lines formatted on every core, then joined
    // in order, the progress (whole percents) following the join.
    constexpr std::size_t kLines = 1024; // a chunk stays well below the allocator's mmap threshold
    // Rounded up: 7845 nodes give 8 chunks, the last holding 677 lines. Without nodes there are no
    // chunks, and the division by n below is not reached.
    const std::size_t chunks = (n + kLines - 1) / kLines;
    std::vector<std::string> parts(chunks);
    auto section = [&](bool values) {
        // Each chunk writes only its own string, so the threads need no lock.
        ParallelFor(static_cast<int>(chunks), 1, [&](int a, int b) {
            for (int c = a; c < b; ++c) {
                std::string& part = parts[static_cast<std::size_t>(c)];
                // The mask section reuses the strings of the value section, whose lines would
                // otherwise come out again before the mask's.
                part.clear();
                part.reserve(kLines * 48);
                const std::size_t first = static_cast<std::size_t>(c) * kLines;
                const std::size_t end = std::min(n, first + kLines);
                for (std::size_t k = first; k < end; ++k) {
                    Append(part, e.nodes[k].i);
                    part += ',';
                    Append(part, e.nodes[k].j);
                    if (values) {
                        part += ',';
                        Append(part, e.waves[k]);
                        part += "\r\n";
                    } else {
                        part += e.mask[k] ? ",1\r\n" : ",0\r\n";
                    }
                }
            }
        });
        int shown = -1;
        for (std::size_t c = 0; c < chunks; ++c) {
            s += parts[c];
            // The cap at n lets a short last chunk end at 100. The percentage starts afresh in
            // each section, so a caller sees it climb twice.
            const int percent = static_cast<int>(100 * std::min(n, (c + 1) * kLines) / n);
            if (progress && percent != shown) progress(shown = percent);
        }
    };
    section(true);
    s += "MASK\r\n";
    section(false);
    return s;
}

} // namespace voran
