// The analyses that spread their work over the cores, each run twice on the
// same design, at 3 threads and at 1: the results must be the same bits, or
// both runs refuse with the same error. Settings are small (coarse pupil
// grids, short transforms) so the soak stays quick under the sanitizers.
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "analysis/diffraction/colour_image.h"
#include "analysis/diffraction/mtf.h"
#include "analysis/diffraction/psf.h"
#include "analysis/layout/ghost.h"
#include "analysis/spot/rms_sweeps.h"
#include "analysis/sweeps/wavefront_sweep.h"
#include "common/parallel.h"
#include "soak.h"

namespace voran::soak {
namespace {

constexpr int kManyThreads = 3;

struct Outcome {
    bool ok = false;
    std::string kind, text; // of a refusal
    std::vector<double> values;
};

template <class F> Outcome RunAt(int threads, F& compute) {
    SetParallelThreadCount(threads);
    if (threads == kManyThreads) tally.manyThreads = ParallelThreadCount();
    Outcome o;
    try {
        compute(o.values);
        o.ok = true;
    } catch (...) {
        o.kind = KindOfCurrentError();
        try {
            throw;
        } catch (const std::exception& e) {
            o.text = e.what();
        } catch (...) {
        }
    }
    return o;
}

bool SameBits(const Outcome& a, const Outcome& b) {
    if (a.ok != b.ok || a.kind != b.kind || a.text != b.text) return false;
    return a.values.size() == b.values.size() &&
           (a.values.empty() ||
            std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(double)) == 0);
}

// Runs `compute` (which appends every figure of its result) at 1 thread and
// at 3, and counts the stage. The pool is left at 3 threads, so each
// comparison restarts its helpers only once.
template <class F> void Compare(const std::string& stage, F&& compute) {
    StageCount& c = tally.stages[stage];
    ++c.runs;
    const StageTimer timer(c.seconds);
    const Outcome one = RunAt(1, compute);
    const Outcome many = RunAt(kManyThreads, compute);
    if (many.ok) {
        ++c.completed;
    } else {
        ++c.refused;
        ++tally.errors[many.kind];
    }
    if (!SameBits(many, one)) {
        ++c.differing;
        Fault(stage + ": 3 threads and 1 thread differ (" + (many.ok ? "a result" : many.kind) +
              " against " + (one.ok ? "a result" : one.kind) + ")");
    }
}

template <class T> void Append(std::vector<double>& out, const std::vector<T>& v) {
    out.insert(out.end(), v.begin(), v.end());
}

void Sweep(const Design& d, double angleY, double angleX) {
    const double bfl = d.ReferenceBfl;
    // Drawn before the runs, so both see the same settings.
    const int kind = Pick(0, 8);
    const double defocus = Uniform(-1, 1);
    const auto shortWl = static_cast<float>(Uniform(0.4, 0.55));
    const auto longWl = static_cast<float>(Uniform(0.55, 0.9));
    Compare("sweeps", [&](std::vector<double>& out) {
        if (kind < 6) {
            const auto k = static_cast<SweepKind>(kind);
            WavefrontSweepResult r;
            if (k == SweepKind::RmsVsField || k == SweepKind::StrehlVsField)
                r = SweepAgainstField(d, k, 1, bfl, angleY, angleX);
            else if (k == SweepKind::RmsVsFocus || k == SweepKind::StrehlVsFocus)
                r = SweepAgainstFocus(d, k, 1, bfl, defocus);
            else
                r = SweepAgainstWavelength(d, k, shortWl, longWl, bfl);
            Append(out, r.rms);
            Append(out, r.plot.values);
            out.push_back(r.plot.x0);
            out.push_back(r.plot.x1);
            return;
        }
        RmsSweepSettings s;
        s.actualBfl = bfl;
        s.fieldY = angleY;
        s.fieldX = angleX;
        s.defocus = defocus;
        s.shortWavelength = 0.45;
        s.longWavelength = 0.7;
        s.wavelengths[0] = true;
        const RmsSweepResult r = kind == 6   ? RmsSpotAgainstField(d, s)
                                 : kind == 7 ? RmsSpotAgainstFocus(d, s)
                                             : RmsSpotAgainstWavelength(d, s);
        out.insert(out.end(), r.radius.begin(), r.radius.end());
        out.insert(out.end(), r.imageDistance.begin(), r.imageDistance.end());
        out.push_back(r.plotMax);
        out.push_back(r.airyFirst);
        out.push_back(r.airyLast);
    });
}

void Mtf(const Design& d, double angleY, double angleX) {
    DiffractionMtfSettings base;
    base.halfCount = Chance(0.8) ? 8 : 16;
    base.imageDistance = d.ReferenceBfl;
    Compare("MTF", [&](std::vector<double>& out) {
        for (const DiffractionMtfResult& r :
             ComputeDiffractionMtfs(d, MtfFieldPoints(d, base, angleY, angleX))) {
            Append(out, r.tangential);
            Append(out, r.sagittal);
            out.push_back(r.cutoff);
        }
    });
}

void Psf(const Design& d, double angleY, double angleX) {
    DiffractionPsfSettings s;
    s.halfCount = Chance(0.5) ? 4 : 8;
    s.transformSize = 4 * s.halfCount;
    s.fullField = Chance(0.5);
    s.fieldYDegrees = angleY;
    s.fieldXDegrees = angleX;
    s.imageDistance = d.ReferenceBfl;
    Compare("PSF", [&](std::vector<double>& out) {
        const DiffractionPsfResult r = ComputeDiffractionPsf(d, s);
        Append(out, r.intensity);
        out.push_back(r.rms);
        out.push_back(r.strehl);
        out.push_back(r.max);
        out.push_back(r.passing);
    });
}

void ColourImage(const Design& d, double angleY, double angleX) {
    ColourImageSettings s;
    s.fullField = Chance(0.5);
    s.fieldYDegrees = angleY;
    s.fieldXDegrees = angleX;
    s.imageDistance = d.ReferenceBfl;
    Compare("colour image", [&](std::vector<double>& out) {
        const ColourImageResult r = ComputeColourImage(d, s);
        Append(out, r.rgb);
        for (const auto& channel : r.sum)
            Append(out, channel);
        for (const ColourPassResult& p : r.passes) {
            out.push_back(p.range);
            out.push_back(p.passing);
            out.push_back(p.exitPupil);
        }
    });
}

void Ghosts(const Design& d, double angleY, double angleX) {
    GhostSettings s;
    s.fullField = Chance(0.5);
    s.fieldAngleY = angleY;
    s.fieldAngleX = angleX;
    s.imageDistance = d.ReferenceBfl;
    Compare("ghosts", [&](std::vector<double>& out) {
        for (const GhostRow& row : GhostTable(d, s)) {
            out.push_back(row.first);
            out.push_back(row.second);
            out.push_back(row.blurDiameter.value_or(-1));
            out.push_back(row.blurHeight.value_or(-1));
            out.push_back(row.firstOrder.efl.value_or(-1));
            out.push_back(row.firstOrder.bfl.value_or(-1));
            out.push_back(row.passedPercent);
        }
    });
}

} // namespace

void RunThreadedAnalyses(const Design& d, double angleY, double angleX) {
    if (Chance(0.5)) Sweep(d, angleY, angleX);
    if (Chance(0.4)) Mtf(d, angleY, angleX);
    if (Chance(0.4)) Psf(d, angleY, angleX);
    if (Chance(0.08)) ColourImage(d, angleY, angleX);
    // Every failing ghost ray unwinds as an exception, which the sanitizers
    // make slow: the table of a long design whose rays mostly fail takes
    // seconds there, so only the shorter designs draw it.
    if (d.SurfaceCount <= 8 && Chance(0.4)) Ghosts(d, angleY, angleX);
}

} // namespace voran::soak
