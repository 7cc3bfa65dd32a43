#include "analysis/spot/autofocus.h"

#include <cmath>
#include <utility>
#include <vector>

#include "analysis/wavefront/wavefront_sampler.h"
#include "model/grid_trace.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"

namespace voran {

double GeometricFocusShift(std::span<const FocusRay> rays, bool centredX) {
    if (rays.empty()) throw InputError("no ray to focus");
    // A ray moved to a plane shifted by s lands at (x + u s, y + v s); the
    // shift minimises the weighted squared distances from the weighted
    // centre.
    double sw = 0, sx = 0, su = 0, sy = 0, sv = 0;
    for (const FocusRay& r : rays) {
        sw += r.w;
        sx += r.w * r.x;
        su += r.w * r.u;
        sy += r.w * r.y;
        sv += r.w * r.v;
    }
    if (sw == 0) throw MathError(MathFailure::DivisionByZero, "wavelength weights of 0");
    const double mx = centredX ? 0 : sx / sw, mu = centredX ? 0 : su / sw;
    const double my = sy / sw, mv = sv / sw;
    double a = 0, b = 0;
    for (const FocusRay& r : rays) {
        a += r.w * ((r.u - mu) * (r.u - mu) + (r.v - mv) * (r.v - mv));
        b += r.w * ((r.x - mx) * (r.u - mu) + (r.y - my) * (r.v - mv));
    }
    if (a == 0) throw MathError(MathFailure::DivisionByZero, "all rays parallel: no focus");
    return -b / a;
}

double WavefrontFocusShift(const WavefrontSample& w) {
    if (w.validCount == 0) throw InputError("no ray reaches the image");
    double so = 0, sa = 0, sx = 0, sy = 0;
    for (std::size_t c = 0; c < w.opd.size(); ++c)
        if (w.valid[c]) so += w.opd[c], sa += w.defocus[c], sx += w.x[c], sy += w.y[c];
    const double count = w.validCount;
    const double mo = so / count, ma = sa / count, mx = sx / count, my = sy / count;
    // Sums of products about the means: a the defocus coefficient, u and v
    // the pupil's x and y, o the OPD.
    double saa = 0, sao = 0, sau = 0, sav = 0, suu = 0, svv = 0, suv = 0, suo = 0, svo = 0;
    for (std::size_t c = 0; c < w.opd.size(); ++c) {
        if (!w.valid[c]) continue;
        const double a = w.defocus[c] - ma, o = w.opd[c] - mo;
        const double u = w.x[c] - mx, v = w.y[c] - my;
        saa += a * a;
        sao += o * a;
        sau += a * u, sav += a * v;
        suu += u * u, svv += v * v, suv += u * v;
        suo += u * o, svo += v * o;
    }
    if (saa == 0) throw MathError(MathFailure::DivisionByZero, "no defocus to fit");
    // A decentred or tilted system's coefficient follows the pupil's x or y,
    // so the wavefront's tilt would pass for defocus: the fit takes the tilt
    // along such a direction out with the defocus. Where the coefficient does
    // not follow x or y (a centred system, up to rounding) the tilt cannot
    // change the slope, and the plain line of OPD against defocus is fitted.
    auto follows = [&](double sab, double sbb) { return sab * sab > 1e-20 * saa * sbb; };
    const bool alongX = suu > 0 && follows(sau, suu);
    const bool alongY = svv > 0 && follows(sav, svv);
    if (!alongX && !alongY) return -sao / saa;
    // The normal equations of o = k a + p u + q v over the directions kept,
    // solved by elimination with partial pivoting; k is the first unknown.
    const double full[3][4] = {{saa, sau, sav, sao}, {sau, suu, suv, suo}, {sav, suv, svv, svo}};
    int kept[3] = {0, 0, 0}, size = 0;
    kept[size++] = 0;
    if (alongX) kept[size++] = 1;
    if (alongY) kept[size++] = 2;
    double m[3][4] = {};
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j)
            m[i][j] = full[kept[i]][kept[j]];
        m[i][size] = full[kept[i]][3];
    }
    for (int col = 0; col < size; ++col) {
        int pivot = col;
        for (int i = col + 1; i < size; ++i)
            if (std::fabs(m[i][col]) > std::fabs(m[pivot][col])) pivot = i;
        if (m[pivot][col] == 0) throw MathError(MathFailure::DivisionByZero, "no defocus to fit");
        if (pivot != col)
            for (int j = 0; j <= size; ++j)
                std::swap(m[col][j], m[pivot][j]);
        for (int i = col + 1; i < size; ++i) {
            const double f = m[i][col] / m[col][col];
            for (int j = col; j <= size; ++j)
                m[i][j] -= f * m[col][j];
        }
    }
    double coef[3] = {};
    for (int i = size - 1; i >= 0; --i) {
        double v = m[i][size];
        for (int j = i + 1; j < size; ++j)
            v -= m[i][j] * coef[j];
        coef[i] = v / m[i][i];
    }
    return -coef[0];
}

float AutoFocusGeometric(const Design& design, const std::array<bool, kMaxWavelengths>& flagged) {
    const bool uncentred = design.UncenteredFlag != 0;
    thread_local PupilGrid grid; // its buffers are kept from call to call
    grid.GridDensity = 12;
    BuildPupilGrid(grid, design.EntranceBeamRadius, uncentred);

    const Kernel kernel(design);
    RayTraceOptions opt;
    opt.imageDistance = design.ReferenceBfl;
    opt.vignetting = false; // clipped and obstructed rays count as if clear
    opt.axialObject = true; // the axial object point

    std::array<int, kMaxWavelengths> slots{};
    std::size_t slotCount = 0;
    for (int slot = 1; slot <= kMaxWavelengths; ++slot)
        if (flagged[static_cast<std::size_t>(slot - 1)]) slots[slotCount++] = slot;
    std::vector<FocusRay> rays(slotCount * static_cast<std::size_t>(grid.count() + 1));
    TraceGridSlots(
        kernel, grid, std::span<const int>(slots.data(), slotCount), true, opt,
        [&](int first, int slot, const RayBlock& b) {
            const double w = design.WavelengthWeight[slot];
            for (std::size_t j = 0; j < static_cast<std::size_t>(b.count); ++j) {
                if (b.RayN[j] == 0)
                    throw MathError(MathFailure::DivisionByZero, "ray parallel to the image plane");
                rays[static_cast<std::size_t>(first) + j] = {
                    b.RayX[j], b.RayY[j], b.RayL[j] / b.RayN[j], b.RayM[j] / b.RayN[j], w};
            }
        });
    if (rays.empty()) throw InputError("no wavelength chosen for focusing");
    return static_cast<float>(GeometricFocusShift(rays, !uncentred));
}

float AutoFocusWavefront(const Design& design, int slot, double bfl) {
    if (slot < 1 || slot > kMaxWavelengths) throw IndexError(slot, 1, kMaxWavelengths);
    WavefrontSettings s;
    s.slot = slot;
    s.imageDistance = bfl;
    const WavefrontSample w = SampleWavefront(design, s);
    return static_cast<float>(WavefrontFocusShift(w));
}

} // namespace voran
