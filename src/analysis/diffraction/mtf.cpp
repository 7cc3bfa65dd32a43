#include "analysis/diffraction/mtf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/diffraction/pupil_function.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/parallel.h"
#include "model/field_axes.h"
#include "model/kernel.h"

namespace voran {

namespace {

constexpr double kPi = 3.14159265358979;

// |transform| / transform(0) of a real, non-negative sequence, samples
// 0 .. count - 1, into `curve`.
void ModulusCurve(DiffractionMtfScratch& s, int count, std::vector<double>& curve) {
    const std::size_t n = s.projection.size();
    s.zero.assign(n, 0.0);
    s.outRe.resize(n);
    s.outIm.resize(n);
    Fourier(s.projection, s.zero, s.outRe, s.outIm);
    const double dc = s.outRe[0];
    curve.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < curve.size(); ++i)
        curve[i] = std::hypot(s.outRe[i], s.outIm[i]) / dc;
    curve[0] = 1; // exactly, whatever the rounding of the sum
}

} // namespace

std::vector<PupilGridChoice> DiffractionMtfGridChoices() {
    return {{"32x32", 16}, {"64x64", 32}, {"128x128", 64}, {"256x256", 128}};
}

double DiffLimitMtf(double frequency, double cutoff) {
    if (!(cutoff > 0) || !std::isfinite(cutoff)) return 0;
    const double v = std::fabs(frequency) / cutoff;
    if (!(v < 1)) return 0;
    return (std::acos(v) - v * std::sqrt(1 - v * v)) * 2 / kPi;
}

double DiffractionCutoff(const Design& d, double wavelengthMm) {
    const double aperture = d.ObjectDistance == 0
                                ? 1 / (d.FocalRatio * wavelengthMm)
                                : 2 * static_cast<double>(d.ImageNA) / wavelengthMm;
    if (!(aperture > 0) || !std::isfinite(aperture))
        throw MathError(MathFailure::DivisionByZero,
                        "The cut-off frequency needs a focal ratio or aperture above 0");
    return aperture;
}

void DiffractionMtfCurves(const WavefrontSample& sample, double beamRadius,
                          DiffractionMtfScratch& scratch, DiffractionMtfResult& r) {
    if (sample.size <= 0) throw InputError("The MTF needs a pupil grid, not a point list");
    const int ns = 2 * sample.size;
    r.transformSize = ns;

    // The pupil in the grid's own orientation, centred in a transform twice
    // its width, and its PSF.
    ComplexGrid& g = scratch.grid;
    PlacePupilFunction(sample, beamRadius, ns, false, g);
    const int offset = (ns - sample.size) / 2;
    Fourier2d(g, offset, sample.size, offset, sample.size);

    // Only the OTF's first column and first row are wanted: they are the 1-D
    // transforms of the PSF summed along the other index.
    const auto m = static_cast<std::size_t>(ns);
    std::vector<double> rows(m, 0.0), columns(m, 0.0);
    double total = 0;
    for (std::size_t e = 0; e < m; ++e)
        for (std::size_t f = 0; f < m; ++f) {
            const std::size_t c = e * m + f;
            const double v = g.re[c] * g.re[c] + g.im[c] * g.im[c];
            rows[e] += v;
            columns[f] += v;
            total += v;
        }
    if (!(total > 0)) throw InputError("No ray passes the pupil: no MTF");
    const int count = ns / 2 + 1;
    scratch.projection = std::move(rows);
    ModulusCurve(scratch, count, r.tangential);
    scratch.projection = std::move(columns);
    ModulusCurve(scratch, count, r.sagittal);
}

namespace {

// The curves of `r`'s grid, `w`, from the smallest finer grid up to 2 x
// `largestHalfCount` rows that holds the image: its OTF taken at every
// k-th sample, k its rows over w's, is the OTF at the frequencies of w's own
// samples. False when no grid holds it.
bool MtfOfFinerGrid(const Design& d, const WavefrontSettings& w, int largestHalfCount,
                    DiffractionMtfScratch& scratch, DiffractionMtfResult& r) {
    const int rows = SampleFinerGridHoldingImage(d, w, d.EntranceBeamRadius, 2 * largestHalfCount,
                                                 scratch.sample);
    if (rows == 0) return false;
    DiffractionMtfResult finer;
    DiffractionMtfCurves(scratch.sample, d.EntranceBeamRadius, scratch, finer);
    const auto k = static_cast<std::size_t>(rows / w.gridSize);
    const auto count = static_cast<std::size_t>(w.gridSize) + 1; // NS/2 + 1
    const auto every = [k, count](const std::vector<double>& from, std::vector<double>& to) {
        to.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            to[i] = from[k * i];
    };
    r.transformSize = 2 * w.gridSize;
    r.formedRows = rows;
    every(finer.tangential, r.tangential);
    every(finer.sagittal, r.sagittal);
    return true;
}

} // namespace

std::vector<int> FormedRows(const std::array<DiffractionMtfResult, 3>& curves) {
    std::vector<int> rows;
    for (const DiffractionMtfResult& r : curves)
        rows.push_back(r.formedRows);
    return rows;
}

DiffractionMtfResult ComputeDiffractionMtf(const Design& d, const DiffractionMtfSettings& s) {
    DiffractionMtfScratch scratch;
    return ComputeDiffractionMtf(d, s, scratch);
}

DiffractionMtfResult ComputeDiffractionMtf(const Design& d, const DiffractionMtfSettings& s,
                                           DiffractionMtfScratch& scratch) {
    const int n = s.halfCount;
    if (n != 8 && n != 16 && n != 32 && n != 64)
        throw InputError("The MTF pupil grid has 16, 32, 64 or 128 rows, not " +
                         std::to_string(2 * n));
    WavefrontSettings w = DiffractionSampling(n, s.slot, s.imageDistance, s.imageRadius);
    w.fieldY = s.fieldY;
    w.fieldX = s.fieldX;
    w.objectHeight = s.objectHeight;
    // The grid's rows along the field's tangential direction: the cuts
    // below then follow the field.
    w.gridAxes = FieldAxesOf(d, s.fieldY, s.fieldX);
    // Every call starts from the paraxial exit pupil: a field point never
    // inherits the pupil shift of the one before.
    SampleWavefront(d, w, scratch.sample);
    const WavefrontSample& sample = scratch.sample;
    if (sample.validCount == 0) throw InputError("No ray passes the pupil: no MTF");

    DiffractionMtfResult r;
    r.wavelengthMm = sample.wavelengthMm;
    r.cutoff = DiffractionCutoff(d, r.wavelengthMm);
    try {
        DiffractionMtfCurves(sample, d.EntranceBeamRadius, scratch, r);
        r.formedRows = sample.size;
    } catch (const PupilGridTooCoarse&) {
        if (!MtfOfFinerGrid(d, w, s.largestHalfCount, scratch, r)) throw;
    }
    return r;
}

std::vector<DiffractionMtfResult>
ComputeDiffractionMtfs(const Design& d, const std::vector<DiffractionMtfSettings>& settings) {
    const int count = static_cast<int>(settings.size());
    std::vector<DiffractionMtfResult> results(settings.size());
    // One point a chunk; a point's own sampling and transforms then run on
    // its thread.
    ParallelFor(count, 1, [&](int begin, int end) {
        DiffractionMtfScratch scratch;
        for (int k = begin; k < end; ++k) {
            const auto i = static_cast<std::size_t>(k);
            results[i] = ComputeDiffractionMtf(d, settings[i], scratch);
        }
    });
    return results;
}

std::vector<DiffractionMtfSettings> MtfFieldPoints(const Design& d,
                                                   const DiffractionMtfSettings& base,
                                                   double fieldYDegrees, double fieldXDegrees) {
    std::vector<DiffractionMtfSettings> points;
    for (const double f : kMtfFieldFactors) {
        DiffractionMtfSettings s = base;
        if (d.ObjectDistance == 0) {
            s.fieldY = f * fieldYDegrees * kRadiansPerDegree;
            s.fieldX = f * fieldXDegrees * kRadiansPerDegree;
        } else {
            s.objectHeight = f * d.ObjectHeight;
        }
        points.push_back(s);
    }
    return points;
}

// --- text tables ------------------------------------------------------------

std::vector<int> MtfTableSamples(int transformSize) {
    std::vector<int> samples;
    const int half = transformSize / 2;
    const int step = std::max(1, half / 32);
    for (int i = 0; i < half; i += step)
        samples.push_back(i);
    return samples;
}

std::vector<MtfTableLine> DiffractionMtfTable(const std::array<DiffractionMtfResult, 3>& fields) {
    const DiffractionMtfResult& last = fields[2];
    const std::vector<int> samples = MtfTableSamples(last.transformSize);
    const char* titles[3] = {"Diffraction MTF at 0 degree", "Diffraction MTF at 0.7 Field",
                             "Diffraction MTF at Full Field"};
    std::vector<MtfTableLine> lines;
    auto empty = [&] { lines.push_back({}); };
    for (std::size_t k = 0; k < 3; ++k) {
        const DiffractionMtfResult& r = fields[k];
        empty();
        if (k == 0) {
            lines.push_back({{titles[k], "WaveLength " + FixedText(last.wavelengthMm, 6)}});
            empty();
            lines.push_back({{"FREQ.", "TANG.", "SAG.", "IDEAL"}});
        } else {
            lines.push_back({{titles[k]}});
        }
        empty();
        for (const int i : samples) {
            const auto at = static_cast<std::size_t>(i);
            // A result of another size has no such sample: its cells stay empty.
            const bool has = at < r.tangential.size() && at < r.sagittal.size();
            const double f = last.frequency(i);
            // The IDEAL value at the row's own frequency, as the measured
            // ones: rounded to whole cycles per mm it would belong to another
            // frequency than the row shows (and change when the lens is
            // scaled).
            lines.push_back({{FixedText(f, 2), has ? FixedText(r.tangential[at], 3) : "",
                              has ? FixedText(r.sagittal[at], 3) : "",
                              FixedText(DiffLimitMtf(f, last.cutoff), 3)}});
        }
    }
    return lines;
}

} // namespace voran
