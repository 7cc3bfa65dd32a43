/*
 * Builds the folded surface sequence of each double-bounce ghost and reduces its traces to one
 * table row. GhostTable lists the pairs, prepares one pupil grid and one single-precision index
 * column, then hands ranges of rows to workers. For each row GhostPath gives the steps,
 * TraceGhostSpot sends the real rays along them through the worker's own kernel, and RowOf
 * condenses the landing points. TraceGhostParaxial adds the first-order data from a path and
 * kernel it makes itself. Surface steps that fail end as vignetted rays or empty values, so one
 * bad ghost does not stop the table.
 */
#include "analysis/layout/ghost.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"
#include "common/parallel.h"
#include "model/first_order.h"
#include "model/pupil_grid.h"
#include "model/sampling_scale.h"

namespace voran {

bool IsGhostPair(int surfaceCount, int first, int second) {
    return second >= 1 && second < first && first <= surfaceCount;
}

// For N = 4 and the pair (3, 1) the steps visit 1, 2, 3, 2, 1, 2, 3, 4: eight, which is the
// reserved N + 2 * (first - second).
std::vector<PathStep> GhostPath(const Design& d, const IndexColumn& index, int first, int second) {
    const int n = d.SurfaceCount;
    if (!IsGhostPair(n, first, second)) throw InputError("Invalid Entry !");
    // Space 0, in front of surface 1, has index 1 whatever the column holds there.
    const auto at = [&](int s) { return s == 0 ? 1.0 : index[static_cast<std::size_t>(s)]; };
    // The design's own mirrors, by its slot-1 column whatever column is traced.
    const auto mirror = [&](int s) {
        const double before = s == 1 ? 1.0 : d.SurfaceIndexWL1[s - 1];
        const double after = d.SurfaceIndexWL1[s];
        // A mirror shows as a sign change between two non-zero indices: 1 to -1 counts, 1 to 1.5
        // does not, and a 0 on either side rules it out.
        return before != 0 && after != 0 && (before < 0) != (after < 0);
    };
    const auto thickness = [&](int s) { return s == 0 ? 0.0 : d.Thickness[s]; };
    std::vector<PathStep> path;
    path.reserve(static_cast<std::size_t>(n + 2 * (first - second)));
    // At `first` the light stays in the medium it came through, so the index after is the one
    // before with its sign turned, for example 1.5 to -1.5.
    for (int s = 1; s <= first; ++s)
        path.push_back(
            {s, thickness(s - 1), at(s - 1), s == first ? -at(s - 1) : at(s), mirror(s)});
    // Going backwards, surface m is entered from the space behind it, so its distance and index
    // are those of space m, negated. For (3, 1), step 2 goes from -at(2) to -at(1), and step 1
    // goes from -at(1) back to +at(1), which is the second reflection.
    for (int m = first - 1; m >= second; --m)
        path.push_back({m, -thickness(m), -at(m), m == second ? at(m) : -at(m - 1), mirror(m)});
    for (int p = second + 1; p <= n; ++p)
        path.push_back({p, thickness(p - 1), at(p - 1), at(p), mirror(p)});
    return path;
}

std::vector<std::pair<int, int>> GhostPairs(int surfaceCount) {
    std::vector<std::pair<int, int>> pairs;
    for (int i = surfaceCount; i >= 2; --i)
        for (int j = 1; j < i; ++j)
            pairs.emplace_back(i, j);
    return pairs;
}

namespace {

struct Meridional {
    double qNext = 0, uPrime = 0;
    double indexAfter = 1; // of the path's last space
};

// One near-axis ray (height q at the first vertex plane, slope u) along the
// path; each step's transfer goes to the next step's surface.
std::optional<Meridional> MeridionalAlongPath(Kernel& k, const Design& d,
                                              const std::vector<PathStep>& path, double q,
                                              double u) {
    k.MerQ = q;
    k.MerU = u;
    try {
        for (std::size_t s = 0; s < path.size(); ++s) {
            const PathStep& p = path[s];
            const int t = p.surface;
            k.CurRadius = d.Radius[t];
            k.CurIndexBefore = p.indexBefore;
            k.CurIndexAfter = p.indexAfter;
            // The path stores the distance before each step but the kernel wants the one after it,
            // hence the look ahead; 0 at the last step leaves the result at the last vertex.
            k.CurDistance = s + 1 < path.size() ? path[s + 1].distance : 0;
            const float type = d.SurfaceType[t];
            k.CurSurfaceType = type;
            const bool asphere = type == 2 || type == 3;
            k.MerA4 = asphere ? d.CoefA4[t] : 0;
            k.MerA6 = asphere ? d.CoefA6[t] : 0;
            k.MerA8 = asphere ? d.CoefA8[t] : 0;
            k.CurConic = asphere ? d.Conic[t] : 0;
            // A plane typed as radius 0 goes through the asphere step, which
            // meets it exactly (the sphere step divides by the radius).
            if (asphere || k.CurRadius == 0)
                k.MeridionalAsphereStep();
            else
                k.MeridionalSphereStep();
        }
    } catch (const VoranError&) {
        // The kernel's state is half advanced here, but the next call sets MerQ and MerU afresh.
        return std::nullopt;
    }
    return Meridional{k.MerQNext, k.MerUPrime, k.CurIndexAfter};
}

std::optional<float> Finite(double v) {
    // Narrowing comes before the test, so a value finite as a double but too large for a float,
    // such as 1e39, is also reported as empty.
    const auto f = static_cast<float>(v);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

} // namespace

GhostFirstOrder TraceGhostParaxial(const Design& d, int first, int second) {
    const IndexColumn index = DesignIndexColumn(d, 1);
    const std::vector<PathStep> path = GhostPath(d, index, first, second);
    Kernel k(d);
    GhostFirstOrder r;
    const double h = NearAxisRayHeight(d);
    const double D = d.ObjectDistance;
    double q = h, u = 0;
    if (D != 0) {
        // q is the perpendicular distance from the first vertex to the ray, not the height on the
        // vertex plane: h = 1 and D = 100 give about 0.99995. The back focal length below inverts
        // the same relation.
        u = std::atan(h / D);
        q = D * std::sin(u);
    }
    const auto m = MeridionalAlongPath(k, d, path, q, u);
    if (m) {
        const double uPrime = NearAxisExitSlope(d, m->uPrime, D == 0 ? 1e-7 : 1e-6);
        r.bfl = Finite(-m->qNext / std::sin(uPrime));
    }
    // The focal length does not depend on the object: for a finite one it
    // comes from a ray parallel to the axis along the same path.
    const auto parallel = D == 0 ? m : MeridionalAlongPath(k, d, path, h, 0);
    if (parallel) {
        const double uPrime = NearAxisExitSlope(d, parallel->uPrime, 1e-7);
        r.efl = Finite(EffectiveFocalLength(h, std::tan(uPrime), parallel->indexAfter));
    }
    return r;
}

GhostSpot TraceGhostSpot(Kernel& k, const std::vector<PathStep>& path,
                         const std::vector<double>& xs, const std::vector<double>& ys,
                         const RayTraceOptions& opt) {
    GhostSpot r;
    r.landX.reserve(xs.size());
    r.landY.reserve(xs.size());
    for (std::size_t m = 0; m < xs.size(); ++m) {
        // Counted before the trace, so rays that throw still weigh in the denominator of the
        // percentage passed.
        ++r.raysTraced;
        try {
            k.StartRay(xs[m], ys[m], opt);
            k.TraceSurfaces(opt, path);
            k.LandOnImage(opt.imageDistance, opt.imageRadius);
        } catch (const VoranError&) {
            continue; // ends here, vignetted
        }
        // Stored before the vignetting test: a clipped chief ray still gives the blur height,
        // though it adds no landing point.
        if (m == 0) r.chiefX = k.RayX, r.chiefY = k.RayY;
        if (k.RayVignetted == 0) {
            ++r.passed;
            r.landX.push_back(k.RayX);
            r.landY.push_back(k.RayY);
        }
    }
    return r;
}

namespace {

GhostRow RowOf(const GhostSpot& spot, bool centred) {
    GhostRow row;
    // With no ray passed the landing lists are empty and their extremes could not be dereferenced,
    // so the diameter stays empty.
    if (spot.passed > 0) {
        const auto [minX, maxX] = std::minmax_element(spot.landX.begin(), spot.landX.end());
        const auto [minY, maxY] = std::minmax_element(spot.landY.begin(), spot.landY.end());
        const double dX = *maxX - *minX, dY = *maxY - *minY;
        // Only the half pupil x >= 0 of a centred system was traced.
        row.blurDiameter = dX > dY ? (centred ? 2 * std::fabs(dX) : std::fabs(dX)) : std::fabs(dY);
    }
    // chiefX and chiefY are set together, so testing one is enough.
    if (spot.chiefX) row.blurHeight = std::hypot(*spot.chiefX, *spot.chiefY);
    row.passedPercent = static_cast<float>(spot.passed) / static_cast<float>(spot.raysTraced) * 100;
    return row;
}

} // namespace

std::vector<GhostRow> GhostTable(const Design& d, const GhostSettings& settings,
                                 const GhostProgress& progress) {
    const std::vector<std::pair<int, int>> pairs = GhostPairs(d.SurfaceCount);
    // Sized in full beforehand: workers write to separate elements and nothing reallocates under
    // them.
    std::vector<GhostRow> rows(pairs.size());
    if (pairs.empty()) return rows;
    const bool centred = d.UncenteredFlag == 0;
    PupilGrid grid;
    grid.GridDensity = 16;
    BuildPupilGrid(grid, d.EntranceBeamRadius, !centred);
    // count() leaves out element 0, the chief ray, so one more is copied.
    const auto used = static_cast<std::ptrdiff_t>(grid.count()) + 1;
    const std::vector<double> xs(grid.PupilGridX.begin(), grid.PupilGridX.begin() + used);
    const std::vector<double> ys(grid.PupilGridY.begin(), grid.PupilGridY.begin() + used);
    RayTraceOptions opt;
    opt.imageDistance = settings.imageDistance;
    opt.imageRadius = 0;
    opt.vignetting = true;
    opt.vignettingMargin = 0.1;
    opt.axialObject = true;
    // A point just off the axis on axis, as the field beam's finite object.
    opt.objectHeight = settings.fullField ? d.ObjectHeight : SamplingLength(d, 0.001);
    if (settings.fullField) {
        const auto dir = FieldDirection(settings.fieldAngleY * kRadiansPerDegree,
                                        settings.fieldAngleX * kRadiansPerDegree);
        opt.setField(dir);
    }
    IndexColumn single{};
    {
        Kernel k(d);
        k.UseIndexSlot(1, true);
        // Copied out of a short-lived kernel so that every worker traces with the same column.
        single = k.indexColumn();
    }
    const int total = static_cast<int>(pairs.size());
    // Batches keep the rows coming in order for a long design.
    constexpr int kBatch = 64;
    // A design of 20 surfaces has 190 pairs, run as 64, 64 and 62, with progress told 64, 128 and
    // 190.
    for (int begin = 0; begin < total; begin += kBatch) {
        const int end = std::min(total, begin + kBatch);
        ParallelFor(end - begin, 2, [&](int from, int to) {
            // Tracing keeps the current ray inside the kernel, so each worker range needs its own.
            Kernel k(d);
            k.UseIndexColumn(single);
            // `from` and `to` count from the start of the batch; adding `begin` gives the row in
            // the whole table.
            for (int r = begin + from; r < begin + to; ++r) {
                const auto [i, j] = pairs[static_cast<std::size_t>(r)];
                const GhostSpot spot = TraceGhostSpot(k, GhostPath(d, single, i, j), xs, ys, opt);
                GhostRow& row = rows[static_cast<std::size_t>(r)];
                // This assigns the whole row, so the pair and first-order data must be filled in
                // after it.
                row = RowOf(spot, centred);
                row.first = i, row.second = j;
                row.firstOrder = TraceGhostParaxial(d, i, j);
            }
        });
        if (progress) progress(rows, end);
    }
    return rows;
}

std::vector<std::string> GhostRowTexts(const GhostRow& row) {
    const auto cell = [](const auto& v) { return v ? FixedText(*v, 3) : std::string("n/a"); };
    return {std::to_string(row.first),      std::to_string(row.second), cell(row.blurDiameter),
            cell(row.blurHeight),           cell(row.firstOrder.efl),   cell(row.firstOrder.bfl),
            FixedText(row.passedPercent, 2)};
}

} // namespace voran
