#include "analysis/diffraction/pupil_function.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"

namespace voran {

namespace {

void RequireGrid(const WavefrontSample& w) {
    if (w.size <= 0) throw InputError("The pupil function needs a pupil grid, not a point list");
}

int TransformSizeFor(const WavefrontSample& w, const PsfSettings& s) {
    RequireGrid(w);
    return s.transformSize != 0 ? s.transformSize : 2 * w.size;
}

} // namespace

WavefrontSettings DiffractionSampling(int halfCount, int slot, double imageDistance,
                                      double imageRadius) {
    WavefrontSettings w;
    w.slot = slot;
    w.reference = ChiefReference::ExitPupilPlane;
    w.imageDistance = imageDistance;
    w.imageRadius = imageRadius;
    w.gridSize = 2 * halfCount;
    w.stopAtClip = true;
    return w;
}

void PlacePupilFunction(const WavefrontSample& w, double beamRadius, int m, bool reversed,
                        ComplexGrid& out) {
    RequireGrid(w);
    if (!IsPowerOfTwoSize(m)) throw FftLengthError(m);
    if (w.size > m)
        throw InputError("The pupil grid (" + std::to_string(w.size) +
                         " rows) is larger than the transform (" + std::to_string(m) + ")");
    if (!(w.wavelengthMm > 0)) throw MathError(MathFailure::DivisionByZero, "wavelength of 0");
    out.size = m;
    const std::size_t cells = static_cast<std::size_t>(m) * static_cast<std::size_t>(m);
    out.re.assign(cells, 0.0);
    out.im.assign(cells, 0.0);
    const int offset = (m - w.size) / 2;
    const double r2 = beamRadius * beamRadius;
    constexpr double twoPi = 2 * 3.14159265358979;
    for (int i = 0; i < w.size; ++i)
        for (int j = 0; j < w.size; ++j) {
            const std::size_t c = static_cast<std::size_t>(i) * static_cast<std::size_t>(w.size) +
                                  static_cast<std::size_t>(j);
            // The sampler's mask marks a missing ray; an OPD of exactly 0 is a
            // perfect sample, not a hole.
            if (!w.valid[c] || r2 < w.x[c] * w.x[c] + w.y[c] * w.y[c]) continue;
            const double phase = twoPi * (w.opd[c] / w.wavelengthMm);
            const int e = reversed ? m - 1 - offset - i : offset + i;
            const int f = reversed ? m - 1 - offset - j : offset + j;
            out.re[out.At(e, f)] = std::sin(phase);
            out.im[out.At(e, f)] = std::cos(phase);
        }
}

PointSpreadFunction FormPointSpreadFunction(const WavefrontSample& w, double beamRadius,
                                            const PsfSettings& s) {
    ComplexGrid grid;
    return FormPointSpreadFunction(w, beamRadius, s, grid);
}

PointSpreadFunction FormPointSpreadFunction(const WavefrontSample& w, double beamRadius,
                                            const PsfSettings& s, ComplexGrid& grid) {
    const int m = TransformSizeFor(w, s);
    PlacePupilFunction(w, beamRadius, m, true, grid);
    PointSpreadFunction psf;
    psf.size = m;
    for (std::size_t c = 0; c < grid.re.size(); ++c)
        psf.passing += grid.re[c] != 0 || grid.im[c] != 0;
    // The pupil's columns (placed or reversed) are the only ones not 0.
    Fourier2d(grid, (m - w.size) / 2, w.size);

    // |F|^2 with the quadrants swapped: zero frequency from (0, 0) to the centre.
    psf.intensity.assign(grid.re.size(), 0.0);
    const int h = m / 2;
    for (int e = 0; e < m; ++e)
        for (int f = 0; f < m; ++f) {
            const std::size_t from = grid.At((e + h) % m, (f + h) % m);
            psf.intensity[grid.At(e, f)] =
                grid.re[from] * grid.re[from] + grid.im[from] * grid.im[from];
        }
    const auto [lo, hi] = std::minmax_element(psf.intensity.begin(), psf.intensity.end());
    psf.min = *lo;
    psf.max = *hi;
    for (const double v : psf.intensity)
        psf.total += v;
    return psf;
}

} // namespace voran
