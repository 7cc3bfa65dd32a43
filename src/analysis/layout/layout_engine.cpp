#include "analysis/layout/layout_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "analysis/layout/ghost.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/design.h"
#include "model/kernel.h"

namespace voran {

namespace {

constexpr std::int32_t kBlack = Rgb(0, 0, 0);
constexpr std::int32_t kWhite = Rgb(255, 255, 255);
constexpr std::int32_t kGrey = Rgb(192, 192, 192);
constexpr std::int32_t kBlue = Rgb(0, 0, 255); // lenses and their edges
constexpr std::int32_t kRed = Rgb(255, 0, 0);  // obstruction screens
constexpr std::int32_t kAxialBeam = Rgb(0, 200, 0);
constexpr std::int32_t kFieldBeam = Rgb(200, 0, 0);
constexpr std::int32_t kImagePlane = Rgb(100, 100, 100);
constexpr std::int32_t kGlass = Rgb(200, 240, 255); // the fill between a lens's faces
constexpr int kProfilePoints = 201;

int Sign(double v) { return (v > 0) - (v < 0); }

// The index after surface i in the traced column; object space is air.
double IndexAfter(const Design& d, int i) { return i == 0 ? 1.0 : d.SurfaceIndexWL1[i]; }

bool Reflects(const Design& d, int i) {
    return Sign(IndexAfter(d, i)) != Sign(IndexAfter(d, i - 1));
}

double HalfDiameterOf(const Design& d, int i) { return d.HalfDiameter[i].toNumber(); }

void CheckSurfaceCount(int n) {
    if (n < 1 || n > 100) throw IndexError(n, 1, 100);
}

// The turn of one surface, its sines and cosines taken once.
struct Turn {
    double cA = 1, sA = 0, cB = 1;
    Turn(double a, double b) : cA(std::cos(a)), sA(std::sin(a)), cB(std::cos(b)) {}
    // RotatePoint(0, y, z) as drawn: x the axial offset, y the height.
    LayoutPoint apply(double y, double z) const {
        return {cB * (cA * z - sA * y), cA * y + sA * z};
    }
};

} // namespace

// ---------------------------------------------------------------- geometry

RotatedPoint RotatePoint(double tiltA, double tiltB, double x, double y, double z) {
    const double cA = std::cos(tiltA), sA = std::sin(tiltA);
    const double cB = std::cos(tiltB), sB = std::sin(tiltB);
    const double u = cA * y + sA * z;
    const double v = cA * z - sA * y;
    return {cB * x - sB * v, u, cB * v + sB * x};
}

LayoutGeometry BuildGeometry(const Design& d, double imageDistance) {
    const int n = d.SurfaceCount;
    CheckSurfaceCount(n);
    LayoutGeometry g;
    g.n = n;
    g.imageDistance = imageDistance;
    auto a = [&](int i) { return -d.TraceTiltA[i]; };
    auto b = [&](int i) { return -d.TraceTiltB[i]; };
    auto at = [](auto& array, int i) -> double& { return array[static_cast<std::size_t>(i)]; };

    at(g.VertexX, 1) = d.DecenterX[1];
    at(g.VertexY, 1) = d.DecenterY[1];
    double x0 = at(g.VertexX, 1), y0 = at(g.VertexY, 1);
    double A = 0, B = 0;
    for (int i = 1; i <= n; ++i) {
        const double t = i == n ? imageDistance : d.Thickness[i];
        const double A0 = A, B0 = B;
        // The axis turns by twice a mirror's tilt, by a lens's tilt once.
        const double turns = Reflects(d, i) ? 2 : 1;
        A += turns * a(i);
        B += turns * b(i);
        // A decenter applied after its surface's tilt lies across the tilted axis.
        const bool tiltFirst = d.TiltOrder[i + 1] == 2;
        const double phiA = tiltFirst ? A + a(i + 1) : A;
        const double phiB = tiltFirst ? B + b(i + 1) : B;
        const double decY = d.DecenterY[i + 1], decX = d.DecenterX[i + 1];
        at(g.VertexY, i + 1) = y0 + t * std::sin(A) + decY * std::cos(phiA);
        const double s = t * std::cos(A) - decY * std::sin(phiA);
        at(g.VertexX, i + 1) = x0 + s * std::sin(B) + decX * std::cos(phiB);
        at(g.AxialStep, i) = s * std::cos(B) + decX * std::sin(phiB);
        y0 = at(g.VertexY, i + 1);
        x0 = at(g.VertexX, i + 1);
        at(g.SurfaceTiltA, i) = A0 + a(i);
        at(g.SurfaceTiltB, i) = B0 + b(i);
    }
    at(g.SurfaceTiltA, n + 1) = A + a(n + 1);
    at(g.SurfaceTiltB, n + 1) = B + b(n + 1);

    // The extents, the image plane included.
    at(g.AxialStep, n + 1) = 0;
    double top = 0, bottom = 999999999;
    for (int i = 1; i <= n + 1; ++i) {
        const double hd = HalfDiameterOf(d, i), y = at(g.VertexY, i);
        if (y + hd >= top) top = y + hd;
        if (y - hd < bottom) bottom = y - hd;
        at(g.VertexZ, i) = at(g.VertexZ, i - 1) + at(g.AxialStep, i);
        g.MaxVertexZ = std::max(g.MaxVertexZ, at(g.VertexZ, i));
        g.MinVertexZ = std::min(g.MinVertexZ, at(g.VertexZ, i));
    }
    g.TotalTrack = std::fabs(g.MaxVertexZ) + std::fabs(g.MinVertexZ);
    g.HalfHeight = std::max(std::fabs(top), std::fabs(bottom));
    // A design of no extent at all still gets a view to draw in.
    if (g.TotalTrack == 0 && g.HalfHeight == 0) g.HalfHeight = 1;
    g.LayoutMargin = g.TotalTrack / 4 > g.HalfHeight ? 0.1 * g.TotalTrack : 0.4 * g.HalfHeight;
    return g;
}

ViewWindow FullView(const LayoutGeometry& g) {
    ViewWindow v;
    v.ViewLeft = g.MinVertexZ - g.LayoutMargin;
    if (g.TotalTrack / 4 > g.HalfHeight) { // a long design
        v.ViewRight = g.MaxVertexZ + g.LayoutMargin;
        v.ViewTop = g.TotalTrack / 4 + g.LayoutMargin / 2;
    } else { // a tall one
        v.ViewRight = g.MinVertexZ + 4 * g.HalfHeight + g.LayoutMargin;
        v.ViewTop = g.HalfHeight + g.LayoutMargin / 2;
    }
    v.ViewBottom = -v.ViewTop;
    return v;
}

DrawnRay TraceDrawnRay(Kernel& kernel, RayPath& path, double y, double l, double m, double n,
                       bool stopAtRim, double imageDistance, const std::vector<PathStep>& steps,
                       double rimMargin) {
    kernel.StartRayInVertexPlane(0, y, l, m, n);
    DrawnRay ray;
    try {
        if (steps.empty())
            kernel.TraceSurfacesRecorded(path, stopAtRim, rimMargin);
        else
            kernel.TraceSurfacesRecorded(path, stopAtRim, steps, rimMargin);
    } catch (const VoranError&) {
        ray.end = DrawnRayEnd::Failed;
    }
    ray.last = path.clippedAt > 0 ? path.clippedAt - 1 : path.reached;
    if (ray.end == DrawnRayEnd::Failed) return ray;
    if (path.clippedAt > 0) {
        ray.end = DrawnRayEnd::Stopped;
        return ray;
    }
    try {
        kernel.LandOnImage(imageDistance, 0);
    } catch (const VoranError&) {
        ray.end = DrawnRayEnd::Failed;
    }
    return ray;
}

double BeamField(double fullField, int fieldReduction) {
    return fullField - (fullField / 10) * fieldReduction;
}

// ---------------------------------------------------------------- picture

void LayoutPicture::clear() {
    points.clear();
    lines.clear();
    texts.clear();
    totalTrack.clear();
    raysDrawn = raysStopped = raysFailed = profilesCut = 0;
}

void LayoutPicture::beginLine(LayoutLineKind kind, std::int32_t rgb, int width, int beam) {
    lines.push_back({points.size(), 0, rgb, width, kind, beam});
}

void LayoutPicture::addPoint(double x, double y) {
    points.push_back({x, y});
    ++lines.back().count;
}

// ---------------------------------------------------------------- drawing

namespace {

// The drawing of one picture: outlines, then beams.
class LayoutDrawing {
public:
    LayoutDrawing(const Design& d, const LayoutGeometry& g, const LayoutSettings& s,
                  LayoutPicture& out)
        : d_(d), g_(g), s_(s), out_(out), kernel_(d) {
        if (IsGhostPair(d.SurfaceCount, s.ghostFirst, s.ghostSecond))
            ghost_ = GhostPath(d, kernel_.indexColumn(), s.ghostFirst, s.ghostSecond);
    }

    void frame(const ViewWindow& view);
    void glassFill();
    void outlines();
    void beams();

private:
    // A profile point of a surface: relative to its vertex and turned, and
    // its sag.
    struct ProfilePoint {
        LayoutPoint q;
        double sag = 0;
    };
    using Profile = std::array<ProfilePoint, kProfilePoints>;
    // Surface k's profile from the top of its rim (half-diameter hd) down to
    // the bottom; a rim beyond the sphere's reach is drawn where the sphere
    // ends. Returns whether it was.
    bool profile(int k, double hd, Profile& out) const;
    // Surface j's point (height, sag offset) as drawn.
    LayoutPoint at(int j, const LayoutPoint& p) const { return {vz(j - 1) + p.x, vy(j) + p.y}; }
    double vz(int j) const { return g_.VertexZ[static_cast<std::size_t>(j)]; }
    double vy(int j) const { return g_.VertexY[static_cast<std::size_t>(j)]; }
    Turn turn(int j) const {
        return {g_.SurfaceTiltA[static_cast<std::size_t>(j)],
                g_.SurfaceTiltB[static_cast<std::size_t>(j)]};
    }
    void beam(int which, double startHeight, double l, double m, double n, bool leadIn,
              std::int32_t rgb);
    void ray(int which, double y, double l, double m, double n, bool leadIn, std::int32_t rgb);

    const Design& d_;
    const LayoutGeometry& g_;
    const LayoutSettings& s_;
    LayoutPicture& out_;
    Kernel kernel_;
    RayPath path_;
    std::vector<PathStep> ghost_; // empty: the design's order
    // The surface of recorded point k.
    int surfaceAt(int k) const {
        return ghost_.empty() ? k : ghost_[static_cast<std::size_t>(k - 1)].surface;
    }
    std::int32_t fore_ = kBlack;
    int width_ = 1; // the width the outlines leave for the rays
    Profile profile_, previous_;
    // Per surface: the points (k, 0), (k, 1), (k, 201), (k, 202) of its
    // profile, relative to its vertex, that the lens edges join.
    std::array<std::array<LayoutPoint, 4>, 103> key_{};
};

void LayoutDrawing::frame(const ViewWindow& view) {
    out_.view = view;
    out_.background = s_.background == 1 ? kBlack : s_.background == 2 ? kGrey : kWhite;
    fore_ = s_.background == 1 ? kWhite : kBlack;
    const double w = view.width(), h = view.height();
    // The scale bar, a tenth of the view's width, and its length.
    out_.beginLine(LayoutLineKind::ScaleBar, fore_, 3);
    const double barY = view.ViewTop - std::fabs(h / 30);
    out_.addPoint(view.ViewLeft + 0.05 * w, barY);
    out_.addPoint(view.ViewLeft + 0.15 * w, barY);
    out_.texts.push_back({view.ViewLeft + 0.16 * w, view.ViewTop - std::fabs(h / 70),
                          FixedText(std::fabs(0.1 * w), 3), fore_});
    out_.totalTrack = FixedText(std::fabs(g_.TotalTrack), 2);
}

bool LayoutDrawing::profile(int k, double hd, Profile& out) const {
    const double r = d_.Radius[k];
    const Turn t = turn(k);
    bool cut = false;
    float y = static_cast<float>(hd);
    for (ProfilePoint& point : out) {
        double yp = y;
        if (r != 0 && std::fabs(yp) > std::fabs(r)) {
            yp = std::copysign(std::fabs(r), yp);
            cut = true;
        }
        const double root = std::sqrt(std::max(0.0, r * r - yp * yp));
        point.sag = r == 0 ? 0.0 : r > 0 ? r - root : r + root;
        point.q = t.apply(yp, point.sag);
        y = static_cast<float>(y - hd / 100);
    }
    return cut;
}

void LayoutDrawing::glassFill() {
    // Under the outlines: a line from each profile point of a face to the
    // same point of the face before it, where glass lies between the two.
    bool front = false; // the face before has a profile in previous_
    for (int k = 1; k <= g_.n; ++k) {
        const double hd = HalfDiameterOf(d_, k);
        if (hd == 0) {
            front = false;
            continue;
        }
        profile(k, hd, profile_);
        if (front && std::fabs(IndexAfter(d_, k - 1)) != 1)
            for (std::size_t p = 0; p < profile_.size(); ++p) {
                const LayoutPoint a = at(k, profile_[p].q), b = at(k - 1, previous_[p].q);
                out_.beginLine(LayoutLineKind::GlassFill, kGlass, 1);
                out_.addPoint(a.x, a.y);
                out_.addPoint(b.x, b.y);
            }
        std::swap(profile_, previous_);
        front = true;
    }
}

void LayoutDrawing::outlines() {
    const int n = g_.n;
    for (int k = 1; k <= n; ++k) {
        std::int32_t rgb = Reflects(d_, k) ? fore_ : kBlue;
        if (d_.SurfaceType[k] == 4) rgb = kRed;
        const double hd = HalfDiameterOf(d_, k);
        if (hd == 0) continue;
        const double hdBefore = HalfDiameterOf(d_, k - 1);
        const double hdAfter = k < n ? HalfDiameterOf(d_, k + 1) : 0;
        const bool glassBefore = std::fabs(IndexAfter(d_, k - 1)) != 1;
        const bool glassAfter = std::fabs(IndexAfter(d_, k)) != 1;
        const Turn t = turn(k);
        auto& key = key_[static_cast<std::size_t>(k)];
        const bool cut = profile(k, hd, profile_);
        width_ = d_.SurfaceType[k] == 4 ? 2 : 1;
        out_.beginLine(LayoutLineKind::Outline, rgb, width_);
        for (int p = 1; p <= kProfilePoints; ++p) {
            const double z = profile_[static_cast<std::size_t>(p - 1)].sag;
            const LayoutPoint q = profile_[static_cast<std::size_t>(p - 1)].q;
            const LayoutPoint drawn = at(k, q);
            out_.addPoint(drawn.x, drawn.y);
            if (p == 1) key[1] = q;
            if (p == kProfilePoints) key[2] = q;
            // Shoulders: where a smaller face meets the rim of its element.
            const int slot = p == 1 ? 0 : 3;
            const double sideSign = p == 1 ? 1 : -1;
            if (p == 1 || p == kProfilePoints) {
                if (glassBefore && hd <= hdBefore)
                    key[static_cast<std::size_t>(slot)] = t.apply(sideSign * hdBefore, z);
                if (glassAfter && hd < hdAfter && k < n)
                    key[static_cast<std::size_t>(slot)] = t.apply(sideSign * hdAfter, z);
            }
        }
        if (cut) ++out_.profilesCut;
        // The edges of the element whose rear face this is, at the larger rim.
        if (glassBefore && k > 1) {
            const auto& front = key_[static_cast<std::size_t>(k - 1)];
            const bool rearSmaller = hd <= hdBefore;
            for (int side = 0; side < 2; ++side) {
                const std::size_t rim = side == 0 ? 1 : 2, shoulder = side == 0 ? 0 : 3;
                out_.beginLine(LayoutLineKind::Edge, kBlue, width_);
                const LayoutPoint p1 = at(k, key[rim]);
                const LayoutPoint p2 =
                    rearSmaller ? at(k, key[shoulder]) : at(k - 1, front[shoulder]);
                const LayoutPoint p3 = at(k - 1, front[rim]);
                out_.addPoint(p1.x, p1.y);
                out_.addPoint(p2.x, p2.y);
                out_.addPoint(p3.x, p3.y);
            }
        }
    }
}

void LayoutDrawing::ray(int which, double y, double l, double m, double n, bool leadIn,
                        std::int32_t rgb) {
    out_.beginLine(LayoutLineKind::Ray, rgb, width_, which);
    const double rimMargin = s_.screensOnly ? std::numeric_limits<double>::infinity() : 0;
    const DrawnRay traced = TraceDrawnRay(kernel_, path_, y, l, m, n, !s_.plotVignetted,
                                          g_.imageDistance, ghost_, rimMargin);
    const int last = traced.last;
    // The incoming ray of an object at infinity runs from the left margin
    // to surface 1, also when surface 1 stops it.
    if (leadIn) {
        out_.addPoint(g_.MinVertexZ - g_.LayoutMargin / 2, y);
        if (path_.reached == 0) { // missed surface 1: up to its vertex plane
            const LayoutPoint p = at(1, turn(1).apply(y, 0));
            out_.addPoint(p.x, y);
        } else if (last == 0) {
            const LayoutPoint p = at(1, turn(1).apply(path_.y[1], path_.z[1]));
            out_.addPoint(p.x, p.y);
        }
    }
    for (int i = 1; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int surface = surfaceAt(i);
        const LayoutPoint p = at(surface, turn(surface).apply(path_.y[k], path_.z[k]));
        out_.addPoint(p.x, p.y);
    }
    if (traced.end == DrawnRayEnd::Failed) {
        ++out_.raysFailed;
        return;
    }
    if (traced.end == DrawnRayEnd::Stopped) {
        ++out_.raysStopped;
        return;
    }
    const int surfaces = g_.n;
    const LayoutPoint q = turn(surfaces + 1).apply(kernel_.RayY, kernel_.RayZ);
    const LayoutPoint image{vz(surfaces) + q.x, vy(surfaces + 1) + q.y};
    out_.addPoint(image.x, image.y);
    // The image plane, as far as the rays reach it.
    out_.beginLine(LayoutLineKind::ImagePlane, kImagePlane, width_, which);
    out_.addPoint(image.x, image.y);
    out_.addPoint(vz(surfaces + 1), vy(surfaces + 1));
    ++out_.raysDrawn;
}

void LayoutDrawing::beam(int which, double startHeight, double l, double m, double n, bool leadIn,
                         std::int32_t rgb) {
    const int count = s_.raysPerHalfBeam;
    const double step = d_.EntranceBeamRadius / count;
    double y = startHeight;
    for (int j = 0; j < 2 * count + 1; ++j) {
        ray(which, y, l, m, n, leadIn, rgb);
        y -= step;
    }
}

void LayoutDrawing::beams() {
    if (s_.raysPerHalfBeam <= 0) return;
    const double beamRadius = d_.EntranceBeamRadius;
    const double distance = d_.ObjectDistance, pupil = d_.EntrancePupilPos;
    const bool infinite = distance == 0;
    // A beam of rays from an object point at `height` in front of surface 1,
    // each ray aimed at its own start height.
    auto finiteBeam = [&](int which, double height, double startHeight, std::int32_t rgb) {
        const int count = s_.raysPerHalfBeam;
        const double step = beamRadius / count;
        double y = startHeight;
        for (int j = 0; j < 2 * count + 1; ++j) {
            const double dist = std::sqrt(distance * distance + (y - height) * (y - height));
            ray(which, y, 0, (y - height) / dist, distance / dist, false, rgb);
            y -= step;
        }
    };
    if (infinite)
        beam(0, beamRadius, 0, 0, 1, true, kAxialBeam);
    else
        finiteBeam(0, 0, beamRadius, kAxialBeam);
    const int fields = s_.bothHalfFields ? 2 : 1;
    for (int f = 1; f <= fields; ++f) {
        const double sign = f == 1 ? 1 : -1;
        if (infinite) {
            const double u =
                sign * BeamField(kRadiansPerDegree * s_.fieldAngleY, s_.fieldReduction);
            const double chief = pupil * std::tan(u);
            beam(f, chief + beamRadius, 0, std::sin(u), std::cos(u), false, kFieldBeam);
        } else {
            const double h = sign * BeamField(d_.ObjectHeight, s_.fieldReduction);
            const double chief = pupil * h / (pupil - distance);
            // An object in the pupil plane has no chief ray to centre the beam on.
            if (!std::isfinite(chief)) {
                out_.raysFailed += 2 * s_.raysPerHalfBeam + 1;
                continue;
            }
            finiteBeam(f, h, chief + beamRadius, kFieldBeam);
        }
    }
}

} // namespace

void DrawLayout(const Design& d, const LayoutGeometry& g, const ViewWindow& view,
                const LayoutSettings& s, LayoutPicture& out) {
    CheckSurfaceCount(d.SurfaceCount);
    if (g.n != d.SurfaceCount) throw IndexError(g.n, d.SurfaceCount, d.SurfaceCount);
    out.clear();
    LayoutDrawing drawing(d, g, s, out);
    drawing.frame(view);
    if (s.glassFill) drawing.glassFill();
    drawing.outlines();
    drawing.beams();
}

} // namespace voran
