#include "analysis/wavefront/wavefront_sampler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/checked_math.h"
#include "common/parallel.h"
#include "model/kernel.h"
#include "model/paraxial_trace.h"
#include "model/pupil_grid.h"

namespace voran {

namespace {

// Where a ray leaving the last surface meets the exit-pupil plane and then
// the reference sphere (centre C, through the axial point of that plane).
struct Beyond {
    double px, py; // point on the exit-pupil plane
    double t;      // distance from there to the reference sphere
    double path;   // geometric path from the last surface to the sphere
};

// A ray as it leaves the last surface.
struct Leaving {
    double x, y, z, l, m, n;
};

Beyond ToReferenceSphere(const Leaving& r, int surfaces, double e, double cx, double cy, double cz,
                         double imageDistance) {
    Beyond b{};
    const double n = r.n;
    if (n == 0) throw MathError(MathFailure::DivisionByZero, "ray parallel to the exit pupil");
    b.px = r.x + r.l / n * (e - r.z);
    b.py = r.y + r.m / n * (e - r.z);
    const double qa = r.l * r.l + r.m * r.m + n * n;
    const double qb = 2 * r.l * (b.px - cx) + 2 * r.m * (b.py - cy) - 2 * n * (cz - e);
    const double qc = b.px * b.px + b.py * b.py - 2 * cx * b.px - 2 * cy * b.py;
    const double disc = qb * qb - 4 * qa * qc;
    if (!(disc >= 0)) throw RayError(RayFailure::NoIntersection, surfaces + 1);
    const double root = std::sqrt(disc);
    b.t = imageDistance >= e ? (-qb - root) / (2 * qa) : (-qb + root) / (2 * qa);
    b.path = (e - r.z) / n + b.t;
    return b;
}

// Grid cells a thread takes at a time.
constexpr int kCellsPerChunk = 512;

} // namespace

WavefrontSample SampleWavefront(const Design& d, const WavefrontSettings& s) {
    const int n = d.SurfaceCount;
    Kernel k(d);
    k.UseIndexSlot(s.slot, true);
    const bool infinite = d.ObjectDistance == 0;

    // Exit pupil: the paraxial image of the first vertex.
    WavefrontSample res;
    {
        const ParaxialRay r =
            TraceParaxialRay(d, k.indexColumn(), 0, infinite ? 0.1 : -0.01 / d.ObjectDistance);
        const auto last = static_cast<std::size_t>(n);
        res.exitPupil =
            checked::Quotient(-r.y[last], r.u[last + 1], "afocal system: no exit pupil");
    }
    const double e = res.exitPupil;
    res.imageIndex = k.indexAfter(n);

    RayTraceOptions opt;
    const auto dir = FieldDirection(s.fieldY, s.fieldX);
    opt.fieldL = dir[0];
    opt.fieldM = dir[1];
    opt.fieldN = dir[2];
    opt.axialObject = true;
    opt.objectHeight = s.objectHeight;
    opt.trackPath = true;
    opt.vignetting = false;

    // The chief ray: its path to the last surface, then its image point,
    // which centres the reference sphere.
    k.StartRay(0, 0, opt);
    k.TraceSurfaces(opt);
    const double chiefPath = k.OpticalPath, chiefObject = k.ObjectPath;
    const Leaving last{k.RayX, k.RayY, k.RayZ, k.RayL, k.RayM, k.RayN};
    k.LandOnImage(s.imageDistance, 0);
    const double alpha = d.TraceTiltA[n + 1], beta = d.TraceTiltB[n + 1];
    res.refX = k.RayX * std::cos(beta);
    res.refY = k.RayY * std::cos(alpha);
    res.refZ = s.imageDistance + k.RayZ + k.RayY * std::sin(alpha);
    const Beyond chief =
        ToReferenceSphere(last, n, e, res.refX, res.refY, res.refZ, s.imageDistance);

    // The grid: cell centres over the square that holds the pupil.
    const SquareGrid grid = SquarePupilGrid(d.EntranceBeamRadius, s.gridSize);
    const int size = grid.size;
    res.size = size;
    const std::size_t cells = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    res.x.resize(cells);
    res.y.resize(cells);
    res.opd.assign(cells, 0);
    res.defocus.assign(cells, 0);
    res.valid.assign(cells, 0);
    opt.vignetting = s.vignetting;
    const double nImage = res.imageIndex;
    // Each cell's place is its own, so the rows can be traced on any number
    // of threads; the rays inside the pupil go through the block path, and
    // the cells are finished in order, so the first failure is a serial
    // run's.
    const int rowsPerChunk = std::max(1, kCellsPerChunk / std::max(1, size));
    ParallelFor(size, rowsPerChunk, [&](int firstRow, int endRow) {
        Kernel kc = k;
        RayBlock b;
        std::array<std::size_t, RayBlock::kLanes> cellOf{};
        auto finish = [&] {
            kc.TraceBlockLanes(b, opt, BlockEnd::LastSurface, BestBlockTarget());
            for (int j = 0; j < b.count; ++j) {
                const auto lane = static_cast<std::size_t>(j);
                if (b.failure[lane] != steps::kTraced)
                    kc.RetraceLane(b, j, opt, BlockEnd::LastSurface);
                if (b.RayVignetted[lane] > 0) continue;
                const std::size_t c = cellOf[lane];
                const double x = res.x[c], y = res.y[c];
                const Leaving leaving{b.RayX[lane], b.RayY[lane], b.RayZ[lane],
                                      b.RayL[lane], b.RayM[lane], b.RayN[lane]};
                const Beyond ray =
                    ToReferenceSphere(leaving, n, e, res.refX, res.refY, res.refZ, s.imageDistance);
                double opd = (chiefPath - b.OpticalPath[lane]) + nImage * (chief.path - ray.path);
                if (infinite)
                    opd -= y * std::sin(s.fieldY) + x * std::sin(s.fieldX);
                else
                    opd += chiefObject - b.ObjectPath[lane];
                const double den = leaving.m * ray.py + leaving.l * ray.px +
                                   (leaving.z - (res.refZ - e)) * leaving.n;
                res.opd[c] = opd;
                res.defocus[c] =
                    -checked::Quotient(nImage * leaving.n * ray.t, den, "defocus of a ray");
                res.valid[c] = 1;
            }
            b.count = 0;
        };
        for (int i = firstRow; i < endRow; ++i) {
            const double y = grid.RowY(i);
            for (int j = 0; j < size; ++j) {
                const std::size_t c = static_cast<std::size_t>(i * size + j);
                const double x = grid.columnX[static_cast<std::size_t>(j)];
                res.x[c] = x;
                res.y[c] = y;
                if (!grid.Inside(x, y)) continue;
                const auto lane = static_cast<std::size_t>(b.count++);
                b.startX[lane] = x;
                b.startY[lane] = y;
                cellOf[lane] = c;
                if (b.count == RayBlock::kLanes) finish();
            }
        }
        if (b.count > 0) finish();
    });
    for (const std::uint8_t v : res.valid)
        res.validCount += v;
    return res;
}

} // namespace voran
