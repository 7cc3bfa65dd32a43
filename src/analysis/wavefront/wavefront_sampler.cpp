#include "analysis/wavefront/wavefront_sampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "common/checked_math.h"
#include "common/errors.h"
#include "common/parallel.h"
#include "model/kernel.h"
#include "model/paraxial_trace.h"
#include "model/pupil_grid.h"
#include "model/sampling_scale.h"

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

// The arithmetic of the meeting, on a double or on a vector of rays, each
// lane seeing the operations a double would. A ray parallel to the plane
// (n = 0) or that misses the sphere (disc < 0) gives values of no meaning;
// CheckBeyond tells.
template <class T> struct BeyondOf { T px, py, t, path, disc; };

template <class T>
inline __attribute__((always_inline)) BeyondOf<T>
ReferenceSphereMeeting(const T& x, const T& y, const T& z, const T& l, const T& m, const T& n,
                       double e, double cx, double cy, double cz, double imageDistance) {
    BeyondOf<T> b;
    b.px = x + l / n * (e - z);
    b.py = y + m / n * (e - z);
    const T qa = l * l + m * m + n * n;
    const T qb = 2 * l * (b.px - cx) + 2 * m * (b.py - cy) - 2 * n * (cz - e);
    const T qc = b.px * b.px + b.py * b.py - 2 * cx * b.px - 2 * cy * b.py;
    b.disc = qb * qb - 4 * qa * qc;
    T root;
    if constexpr (std::is_same_v<T, double>) {
        root = b.disc >= 0 ? std::sqrt(b.disc) : 0;
    } else {
        for (int j = 0; j < static_cast<int>(sizeof(T) / sizeof(double)); ++j)
            root[j] = b.disc[j] >= 0 ? std::sqrt(b.disc[j]) : 0;
    }
    b.t = imageDistance >= e ? (-qb - root) / (2 * qa) : (-qb + root) / (2 * qa);
    b.path = (e - z) / n + b.t;
    return b;
}

// Throws for a ray that does not meet the sphere: parallel to the exit
// pupil, or missing it.
void CheckBeyond(double n, double disc, int surfaces) {
    if (n == 0) throw MathError(MathFailure::DivisionByZero, "ray parallel to the exit pupil");
    if (!(disc >= 0)) throw RayError(RayFailure::NoIntersection, surfaces + 1);
}

Beyond ToReferenceSphere(const Leaving& r, int surfaces, double e, double cx, double cy, double cz,
                         double imageDistance) {
    const BeyondOf<double> b =
        ReferenceSphereMeeting(r.x, r.y, r.z, r.l, r.m, r.n, e, cx, cy, cz, imageDistance);
    CheckBeyond(r.n, b.disc, surfaces);
    return {b.px, b.py, b.t, b.path};
}

// The meetings of every lane of a block, two lanes to a vector: the
// divisions and roots of different rays overlap instead of queueing one
// ray's chain behind another's. Unchecked; lane by lane as ToReferenceSphere.
using Lanes2 = double __attribute__((vector_size(16)));
using BlockBeyond = std::array<BeyondOf<double>, RayBlock::kLanes>;

void ToReferenceSphereLanes(const RayBlock& rb, double e, double cx, double cy, double cz,
                            double imageDistance, BlockBeyond& out) {
    static_assert(RayBlock::kLanes % 2 == 0);
    auto load = [](const std::array<double, RayBlock::kLanes>& a, int j) {
        Lanes2 v;
        __builtin_memcpy(&v, a.data() + j, sizeof v);
        return v;
    };
    for (int j = 0; j < RayBlock::kLanes; j += 2) {
        const BeyondOf<Lanes2> b = ReferenceSphereMeeting(
            load(rb.RayX, j), load(rb.RayY, j), load(rb.RayZ, j), load(rb.RayL, j),
            load(rb.RayM, j), load(rb.RayN, j), e, cx, cy, cz, imageDistance);
        for (int q = 0; q < 2; ++q)
            out[static_cast<std::size_t>(j + q)] = {b.px[q], b.py[q], b.t[q], b.path[q], b.disc[q]};
    }
}

// Grid cells a thread takes at a time.
constexpr int kCellsPerChunk = 512;

} // namespace

namespace {
constexpr double kPupilSlope = 0.1; // any slope but 0 gives the same image

double ExitPupilOf(const ParaxialRay& r) {
    const auto last = static_cast<std::size_t>(r.surfaces);
    return checked::Quotient(-r.y[last], r.u[last + 1], "afocal system: no exit pupil");
}
} // namespace

double ParaxialExitPupil(const Design& d, const IndexColumn& index) {
    const double u = kPupilSlope;
    return ExitPupilOf(TraceParaxialRay(d, index, d.EntrancePupilPos * u, u));
}

double ParaxialExitPupil(const Design& d, const IndexColumn& index, const TrialShape& shape) {
    const double u = kPupilSlope;
    return ExitPupilOf(TraceParaxialRay(shape, index, d.EntrancePupilPos * u, u));
}

double ParaxialChiefHeight(const Design& d, double fieldY, double fieldX, double objectHeight) {
    const double e = d.EntrancePupilPos;
    if (d.ObjectDistance == 0)
        return e * std::tan(std::fabs(fieldY) >= std::fabs(fieldX) ? fieldY : fieldX);
    return checked::Quotient(objectHeight * e, e - d.ObjectDistance,
                             "entrance pupil at the object");
}

namespace {

// The shapeError of the grid `res` of the settings `s`: each cell inside the
// beam whose ray passes where a neighbour's (of the eight) is blocked, or
// the reverse, is traced again as k x k cells of its own. k is 8 on the
// coarsest grids and falls to 2 from 64 rows on, so that the edge cells'
// area is known to a small share of the beam at every grid for a few rays
// more than the grid's own. Finer rays that fail to trace leave the shape
// unjudged (0): the grid's own figures stand.
double ShapeError(const Design& d, const WavefrontSettings& s, const WavefrontSample& res,
                  const SquareGrid& grid) {
    const auto n = static_cast<std::size_t>(res.size);
    const double r2 = grid.radius * grid.radius;
    // Within the beam as the pupil function takes it (no tolerance).
    const auto inside = [r2](double x, double y) { return !(r2 < x * x + y * y); };
    std::vector<std::size_t> edge;
    long passing = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t c = i * n + j;
            if (!inside(res.x[c], res.y[c])) continue;
            passing += res.valid[c];
            bool differs = false;
            for (std::size_t a = i > 0 ? i - 1 : 0; a <= std::min(i + 1, n - 1) && !differs; ++a)
                for (std::size_t b = j > 0 ? j - 1 : 0; b <= std::min(j + 1, n - 1); ++b) {
                    const std::size_t e = a * n + b;
                    if (res.valid[e] != res.valid[c] && inside(res.x[e], res.y[e])) {
                        differs = true;
                        break;
                    }
                }
            if (differs) edge.push_back(c);
        }
    if (edge.empty() || passing == 0) return 0;
    const int k = std::clamp(128 / res.size, 2, 8);
    WavefrontSettings finer = s;
    finer.measureShape = false;
    finer.progress = nullptr;
    finer.points.clear();
    finer.points.reserve(edge.size() * static_cast<std::size_t>(k * k));
    for (const std::size_t c : edge)
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b) {
                const auto o = s.gridAxes.Point(((b + 0.5) / k - 0.5) * grid.step,
                                                (0.5 - (a + 0.5) / k) * grid.step);
                finer.points.push_back({res.x[c] + o[0], res.y[c] + o[1]});
            }
    WavefrontSample rays;
    try {
        SampleWavefront(d, finer, rays);
    } catch (const std::exception&) {
        return 0;
    }
    long change = 0; // finer cells that pass, less those of passing cells
    for (std::size_t e = 0; e < edge.size(); ++e) {
        const int cell = res.valid[edge[e]];
        for (std::size_t q = 0; q < static_cast<std::size_t>(k * k); ++q) {
            const std::size_t p = e * static_cast<std::size_t>(k * k) + q;
            if (inside(rays.x[p], rays.y[p])) change += int(rays.valid[p]) - cell;
        }
    }
    return static_cast<double>(change) / (k * k) / static_cast<double>(passing);
}

} // namespace

WavefrontSample SampleWavefront(const Design& d, const WavefrontSettings& s) {
    WavefrontSample res;
    SampleWavefront(d, s, res);
    return res;
}

void SampleWavefront(const Design& d, const WavefrontSettings& s, WavefrontSample& res) {
    res.size = 0;
    res.validCount = 0;
    res.shapeError = 0;
    if (s.slot < 1 || s.slot > kMaxWavelengths) throw IndexError(s.slot, 1, kMaxWavelengths);
    const double radius = d.EntranceBeamRadius;
    // A beam of 0 lays every cell on one point; an odd or tiny grid has no centre cells.
    if (!(radius > 0) || !std::isfinite(radius))
        throw InputError("Entrance beam radius must be above 0 to sample the pupil");
    if (s.points.empty() && (s.gridSize < 2 || s.gridSize % 2 != 0 || s.gridSize > 4096))
        throw InputError("Wavefront grid must have an even number of rows from 2 to 4096");
    if (s.referenceSlot < 0 || s.referenceSlot > kMaxWavelengths)
        throw IndexError(s.referenceSlot, 0, kMaxWavelengths);
    const int n = d.SurfaceCount;
    Kernel k = s.shape ? Kernel(d, *s.shape) : Kernel(d);
    if (s.indexColumn) {
        if (!(s.columnWavelengthMm > 0) || !std::isfinite(s.columnWavelengthMm))
            throw InputError("A wavefront at a wavelength of its own needs that wavelength");
        k.UseIndexColumn(*s.indexColumn);
        res.wavelengthMm = s.columnWavelengthMm;
    } else {
        k.UseIndexSlot(s.slot, s.singleIndex);
        res.wavelengthMm = static_cast<double>(d.Wavelength[s.slot]) / 1000;
    }
    const bool infinite = d.ObjectDistance == 0;

    res.exitPupil = s.shape ? ParaxialExitPupil(d, k.indexColumn(), *s.shape)
                            : ParaxialExitPupil(d, k.indexColumn());
    const double objectHeight = s.objectHeight ? *s.objectHeight : SamplingLength(d, 0.01);
    res.chiefHeight = ParaxialChiefHeight(d, s.fieldY, s.fieldX, objectHeight);
    double e = res.exitPupil;
    res.imageIndex = k.indexAfter(n);

    RayTraceOptions opt;
    const auto dir = FieldDirection(s.fieldY, s.fieldX);
    opt.setField(dir);
    opt.axialObject = true;
    opt.objectHeight = objectHeight;
    opt.trackPath = true;
    opt.vignetting = false;

    // The chief ray: its path to the last surface, then its image point,
    // which centres the reference sphere.
    k.StartRay(0, 0, opt);
    k.TraceSurfaces(opt);
    const double chiefPath = k.OpticalPath, chiefObject = k.ObjectPath;
    const Leaving last{k.RayX, k.RayY, k.RayZ, k.RayL, k.RayM, k.RayN};
    // The chief ray that centres the sphere, of another slot when asked.
    std::optional<Kernel> other;
    if (s.referenceSlot != 0) {
        other.emplace(k);
        other->UseIndexSlot(s.referenceSlot, s.singleIndex);
        other->StartRay(0, 0, opt);
        other->TraceSurfaces(opt);
    }
    Kernel& centre = other ? *other : k;
    centre.LandOnImage(s.imageDistance, s.imageRadius);
    const double alpha = d.TraceTiltA[n + 1], beta = d.TraceTiltB[n + 1];
    res.refX = centre.RayX * std::cos(beta);
    res.refY = centre.RayY * std::cos(alpha);
    res.refZ = s.imageDistance + centre.RayZ + centre.RayY * std::sin(alpha);
    const Beyond chief =
        ToReferenceSphere(last, n, e, res.refX, res.refY, res.refZ, s.imageDistance);
    // The chief ray's geometric path beyond the last surface.
    double chiefBeyond = chief.path;
    res.chiefSphere = chief.t;
    if (s.reference == ChiefReference::PupilPlaneOnly) chiefBeyond = (e - last.z) / last.n;
    if (s.reference == ChiefReference::ExitPupilPlane) {
        chiefBeyond = (e - last.z) / last.n; // to the paraxial plane only
        e = e > 0 ? e - chief.t : e + chief.t;
        res.exitPupil = e;
    }

    // The points: cell centres over the square that holds the pupil, or the
    // caller's list, cut into rows.
    const SquareGrid grid = SquarePupilGrid(radius, s.points.empty() ? s.gridSize : 2);
    const bool list = !s.points.empty();
    std::size_t cells = 0;
    int rowLength = 0, rows = 0;
    if (list) {
        cells = s.points.size();
        rowLength = kCellsPerChunk;
        rows = static_cast<int>((cells + kCellsPerChunk - 1) / kCellsPerChunk);
    } else {
        res.size = grid.size;
        rowLength = rows = grid.size;
        cells = static_cast<std::size_t>(grid.size) * static_cast<std::size_t>(grid.size);
    }
    // Every cell is written by the thread that traces its row.
    res.x.resize(cells);
    res.y.resize(cells);
    res.opd.resize(cells);
    res.defocus.resize(cells);
    res.valid.resize(cells);
    opt.vignetting = s.vignetting;
    opt.stopAtClip = s.stopAtClip;
    const double nImage = res.imageIndex;
    const double sign = s.reverse ? -1 : 1;
    // The plane wave's path from the pupil's centre to a start point: the
    // point's distance along the beam's direction cosines, which for a
    // field on one axis are exactly the sine of its angle.
    const bool oneAxis = s.fieldY == 0 || s.fieldX == 0;
    const double pathY = oneAxis ? std::sin(s.fieldY) : dir[1];
    const double pathX = oneAxis ? std::sin(s.fieldX) : dir[0];

    // Each cell's place is its own, so the rows can be traced on any number
    // of threads; the rays inside the pupil go through the block path, and
    // the cells are finished in order, so the first failure is a serial
    // run's.
    auto traceRows = [&](int firstRow, int endRow) {
        Kernel kc = k;
        RayBlock b;
        std::array<std::size_t, RayBlock::kLanes> cellOf{};
        BlockBeyond lanes;
        auto finish = [&] {
            kc.TraceBlockLanes(b, opt, BlockEnd::LastSurface, BestBlockTarget());
            ToReferenceSphereLanes(b, e, res.refX, res.refY, res.refZ, s.imageDistance, lanes);
            for (int j = 0; j < b.count; ++j) {
                const auto lane = static_cast<std::size_t>(j);
                const bool retraced = b.failure[lane] != steps::kTraced;
                if (retraced) kc.RetraceLane(b, j, opt, BlockEnd::LastSurface);
                if (b.RayVignetted[lane] > 0) continue;
                const std::size_t c = cellOf[lane];
                const double x = res.x[c], y = res.y[c];
                const Leaving leaving{b.RayX[lane], b.RayY[lane], b.RayZ[lane],
                                      b.RayL[lane], b.RayM[lane], b.RayN[lane]};
                // A retraced lane's ray is new since the block's meetings.
                Beyond ray;
                if (retraced) {
                    ray = ToReferenceSphere(leaving, n, e, res.refX, res.refY, res.refZ,
                                            s.imageDistance);
                } else {
                    const BeyondOf<double>& met = lanes[lane];
                    CheckBeyond(leaving.n, met.disc, n);
                    ray = {met.px, met.py, met.t, met.path};
                }
                double opd = (chiefPath - b.OpticalPath[lane]) + nImage * (chiefBeyond - ray.path);
                if (infinite)
                    opd -= y * pathY + x * pathX;
                else
                    opd += chiefObject - b.ObjectPath[lane];
                const double den = leaving.m * ray.py + leaving.l * ray.px +
                                   (leaving.z - (res.refZ - e)) * leaving.n;
                res.opd[c] = sign * opd;
                res.defocus[c] =
                    -sign * checked::Quotient(nImage * leaving.n * ray.t, den, "defocus of a ray");
                res.valid[c] = 1;
            }
            b.count = 0;
        };
        const std::size_t first =
            static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(rowLength);
        const std::size_t end =
            std::min(cells, static_cast<std::size_t>(endRow) * static_cast<std::size_t>(rowLength));
        for (std::size_t c = first; c < end; ++c) {
            if (list) {
                res.x[c] = s.points[c].x;
                res.y[c] = s.points[c].y;
            } else {
                const auto row = static_cast<std::size_t>(grid.size);
                const auto p =
                    s.gridAxes.Point(grid.columnX[c % row], grid.RowY(static_cast<int>(c / row)));
                res.x[c] = p[0];
                res.y[c] = p[1];
            }
        }
        std::fill(res.opd.begin() + first, res.opd.begin() + end, 0.0);
        std::fill(res.defocus.begin() + first, res.defocus.begin() + end, 0.0);
        std::fill(res.valid.begin() + first, res.valid.begin() + end, std::uint8_t{0});
        for (std::size_t c = first; c < end; ++c) {
            if (!grid.Inside(res.x[c], res.y[c])) continue;
            const auto lane = static_cast<std::size_t>(b.count++);
            b.startX[lane] = res.x[c];
            b.startY[lane] = res.y[c];
            cellOf[lane] = c;
            if (b.count == RayBlock::kLanes) finish();
        }
        if (b.count > 0) finish();
        int passed = 0;
        for (std::size_t c = first; c < end; ++c)
            passed += res.valid[c];
        return passed;
    };
    const int rowsPerChunk = std::max(1, kCellsPerChunk / std::max(1, rowLength));
    // With a progress report the rows go in batches of a few chunks a core,
    // reported between batches on this thread.
    const int batch = s.progress ? rowsPerChunk * std::max(4, 2 * ParallelThreadCount()) : rows;
    // The rays that passed, per chunk of rows.
    std::vector<int> passed(static_cast<std::size_t>((rows + rowsPerChunk - 1) / rowsPerChunk), 0);
    for (int r0 = 0; r0 < rows; r0 += batch) {
        const int r1 = std::min(rows, r0 + batch);
        ParallelFor(r1 - r0, rowsPerChunk, [&](int a, int b) {
            passed[static_cast<std::size_t>((r0 + a) / rowsPerChunk)] = traceRows(r0 + a, r0 + b);
        });
        if (s.progress) s.progress(r1, rows);
    }
    int count = 0;
    for (const int p : passed)
        count += p;
    res.validCount = count;
    if (s.measureShape && !list) res.shapeError = ShapeError(d, s, res, grid);
}

} // namespace voran
