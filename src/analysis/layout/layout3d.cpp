/*
 * Builds a 3-D picture of the lens system as lists of coloured lines, facets and texts, and paints
 * nothing itself. DrawLayout3D checks the counts, empties the output and runs the steps in order:
 * mesh() comes first, because the wire frame and the solid both read the points it stores, and the
 * ray fans and the scale bar follow. Points are moved so that the middle of the track is the
 * centre, then rotated once, and only x and y are put out, which makes the projection parallel.
 */
#include "analysis/layout/layout3d.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/design.h"
#include "model/kernel.h"

namespace voran {

namespace {

constexpr std::int32_t kBlack = Rgb(0, 0, 0);
constexpr std::int32_t kWhite = Rgb(255, 255, 255);
constexpr std::int32_t kLens = Rgb(0, 140, 255);
constexpr std::int32_t kScreen = Rgb(255, 0, 0);
constexpr std::int32_t kScreenFill = Rgb(255, 20, 20);
constexpr std::int32_t kMirrorFill = Rgb(222, 222, 222);
constexpr std::int32_t kSolidOutline = Rgb(0, 130, 255);
constexpr std::int32_t kSolidFill = Rgb(0, 230, 250);
constexpr std::int32_t kAxialFan = Rgb(0, 200, 0);
constexpr std::int32_t kFieldFan = Rgb(200, 0, 0);
constexpr double kTwoPi = 6.28318530717958;

int Sign(double v) { return (v > 0) - (v < 0); }

double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 Minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// `v` made of unit length; false when it has none.
bool Normalise(Vec3& v) {
    const double l = std::sqrt(Dot(v, v));
    // Written as a negation so that a NaN length is refused too. `v` is left unchanged on failure,
    // and no division by zero takes place.
    if (!(l > 0) || !std::isfinite(l)) return false;
    for (double& c : v)
        c /= l;
    return true;
}

// Only the upper end is limited: the callers pass sums that are not negative.
int Channel(double v) { return std::min(255, static_cast<int>(std::nearbyint(v))); }

// An angle of exactly 270 belongs to neither range, so SeenFromBehind is false whenever either
// angle is 270.
bool InRange90To270(int v) { return v >= 90 && v < 270; }
bool OutOfRange90To270(int v) { return v > 270 || v < 90; }

} // namespace

// ---------------------------------------------------------------- view

double CentreZ(const LayoutGeometry& g) { return g.TotalTrack / 2 + g.MinVertexZ; }

// Both branches give a window twice as wide as high, centred on the origin. For a track of 100 and
// a half-height of 10 the track decides: 62.5 to each side, 31.25 up and down. With a half-height
// of 40 the height decides: 88 and 44.
ViewWindow FullView3D(const LayoutGeometry& g) {
    const double t = g.TotalTrack, h = g.HalfHeight;
    ViewWindow v;
    if (t / 4 < h) {
        v.ViewLeft = (-h - h) * 1.1;
        v.ViewTop = h * 1.1;
    } else {
        v.ViewLeft = (-t / 2) * 1.25;
        v.ViewTop = (t / 4) * 1.25;
    }
    v.ViewRight = -v.ViewLeft;
    v.ViewBottom = -v.ViewTop;
    return v;
}

// The angles are in radians: A turns about X, B about Y and C about Z. The two lists pair up by
// position, so they must be reordered together.
Mat3 LayoutViewRotation(double A, double B, double C) {
    // The module's axis turns move the frame; the point turns the other way.
    return ViewRotation({Axis::Z, Axis::X, Axis::Y}, {-C, -A, -B});
}

Vec3 RotatePointXYZ(double A, double B, double C, const Vec3& p) {
    return LayoutViewRotation(A, B, C) * p;
}

// Turning about one axis alone shows the back, while two such turns cancel: (0, 180) is true,
// (180, 180) is false.
bool SeenFromBehind(int x, int y) {
    return (OutOfRange90To270(x) && InRange90To270(y)) ||
           (OutOfRange90To270(y) && InRange90To270(x));
}

// Leaves out the first quarter of the arms: of 16 arms, drawing starts at number 4. Halves round
// to the even number, so 10 arms give 2.
int FirstArm(int armCount, bool half) {
    return half ? static_cast<int>(std::nearbyint(armCount * 0.25)) : 0;
}

FacetShade ShadeFacet(const Vec3& a, const Vec3& b, const Vec3& c, double totalTrack) {
    FacetShade shade;
    // The order of the corners sets the direction of the normal. Reversing it changes the sign of
    // the cosine, which lensFacet uses to drop facets.
    Vec3 n = Cross(Minus(b, a), Minus(c, b));
    if (!Normalise(n)) return shade;
    const double t = std::fabs(totalTrack);
    // The light's distance grows with the track, so the same system in other units is shaded
    // alike.
    const Vec3 light{0, 0.5 * t, -5 * t};
    Vec3 d = Minus(a, light);
    if (!Normalise(d)) return shade;
    shade.valid = true;
    const double cosine = Dot(d, n);
    shade.cosine = cosine;
    if (cosine <= 0) return shade; // black
    // At a cosine of 0.5 these are 64, 102 and 168. At 1 the blue part is 295, which Channel cuts
    // to 255.
    const double rd = std::nearbyint(127.5 * cosine);
    const double gd = std::nearbyint(204 * cosine);
    const double bd = std::nearbyint(255 * cosine + 40);
    const Vec3 w{-d[0], -d[1], -d[2]};
    const Vec3 r{2 * cosine * n[0] - d[0], 2 * cosine * n[1] - d[1], 2 * cosine * n[2] - d[2]};
    // The product equals 1 - 2 * cosine squared, and the even power removes its sign. At a cosine
    // of 1, s is 0.6 and adds 153 to each channel, so red becomes 153 + 128 = 281, cut to 255. At
    // 0.5 the term is too small to show.
    const float s = static_cast<float>(0.6 * std::pow(Dot(w, r), 40));
    shade.rgb = Rgb(Channel(255 * s + rd), Channel(255 * s + gd), Channel(255 * s + bd));
    return shade;
}

void Layout3DPicture::clear() {
    facets.clear();
    lines.clear();
    texts.clear();
    totalTrack.clear();
    raysDrawn = raysStopped = raysFailed = facetsWithoutNormal = surfacesCut = 0;
}

// ---------------------------------------------------------------- drawing

namespace {

class Layout3DDrawing {
public:
    // Keeps references to its arguments, which must outlive it. firstArm_ is computed from arms_,
    // so arms_ has to stay declared before it. Raising both counts to at least 1 protects the
    // divisions in mesh().
    Layout3DDrawing(const Design& d, const LayoutGeometry& g, const Layout3DSettings& s,
                    Layout3DPicture& out)
        : d_(d), g_(g), s_(s), out_(out), kernel_(d), n_(g.n), arms_(std::max(1, s.armCount)),
          rings_(std::max(1, s.ringCount)),
          firstArm_(std::clamp(FirstArm(arms_, s.half), 0, arms_ - 1)), centreZ_(CentreZ(g)),
          view_(LayoutViewRotation(s.angleX * kRadiansPerDegree, s.angleY * kRadiansPerDegree,
                                   s.angleZ * kRadiansPerDegree)) {
        fore_ = s.background == 1 ? kWhite : kBlack;
    }

    void mesh();
    void wireFrame();
    void solid();
    void fans();
    void scaleBar(const ViewWindow& view);

private:
    // The index after surface i; object space is air.
    double indexAfter(int i) const { return i == 0 ? 1.0 : d_.SurfaceIndexWL1[i]; }
    // A reflection is stored as a change of sign in the index, for example from 1 to -1. Needs i
    // of at least 1, as it looks at the space before the surface.
    bool mirror(int i) const { return Sign(indexAfter(i - 1)) != Sign(indexAfter(i)); }
    // Air has index 1, or -1 after a reflection; everything else counts as glass.
    bool glassAfter(int i) const { return indexAfter(i) != 1 && indexAfter(i) != -1; }
    bool screen(int i) const { return d_.SurfaceType[i] == 4; }
    // Each surface has arms_ + 1 arms, the last repeating the first, and each arm rings_ + 2
    // places, of which place 0 stays unused. With 16 arms and 5 rings, at(1, 2, 3) is (1 * 17 + 2)
    // * 7 + 3 = 136.
    std::size_t at(int i, int k, int j) const {
        return (static_cast<std::size_t>(i) * static_cast<std::size_t>(arms_ + 1) +
                static_cast<std::size_t>(k)) *
                   static_cast<std::size_t>(rings_ + 2) +
               static_cast<std::size_t>(j);
    }
    const Vec3& p(int i, int k, int j) const { return mesh_[at(i, k, j)]; }
    // A point of surface i's frame, given relative to its vertex, as seen.
    Vec3 seen(int i, const RotatedPoint& q) const {
        // VertexZ is indexed one lower than the other arrays: the z of surface k is in element k -
        // 1. Subtracting centreZ_ before the rotation makes the view turn about the middle of the
        // track.
        const auto k = static_cast<std::size_t>(i);
        return view_ * Vec3{q.RotatedX + g_.VertexX[k], q.RotatedY + g_.VertexY[k],
                            q.RotatedZ + g_.VertexZ[k - 1] - centreZ_};
    }
    RotatedPoint tilt(int i, double x, double y, double z) const {
        const auto k = static_cast<std::size_t>(i);
        return RotatePoint(g_.SurfaceTiltA[k], g_.SurfaceTiltB[k], x, y, z);
    }
    void line(const Vec3& a, const Vec3& b, std::int32_t rgb, Layout3DLineKind kind, int ray = -1,
              int width = 1) {
        out_.lines.push_back({{a[0], a[1]}, {b[0], b[1]}, rgb, width, kind, ray});
    }
    void fillSurface(int i);
    void facet(int i, const std::array<Vec3, 4>& corners, const Vec3& a, const Vec3& b,
               const Vec3& c);
    void lensFacet(int i, const std::array<Vec3, 4>& corners, const Vec3& a, const Vec3& b,
                   const Vec3& c);
    void fan(Layout3DLineKind kind, double height, double startHeight, double u, bool infinite);
    void ray(Layout3DLineKind kind, int number, double y, double l, double m, double n);

    const Design& d_;
    const LayoutGeometry& g_;
    const Layout3DSettings& s_;
    Layout3DPicture& out_;
    Kernel kernel_;
    RayPath path_;
    int n_, arms_, rings_, firstArm_;
    double centreZ_;
    Mat3 view_;
    std::int32_t fore_ = kBlack;
    std::vector<Vec3> mesh_;
};

void Layout3DDrawing::mesh() {
    // Surfaces 1..N; the image plane is not drawn.
    mesh_.assign(at(n_ + 1, 0, 0), Vec3{});
    const double step = kTwoPi / arms_;
    for (int i = 1; i <= n_; ++i) {
        const double hd = d_.HalfDiameter[i].toNumber();
        const double radius = d_.Radius[i];
        bool cut = false;
        float r = static_cast<float>(hd);
        // Ring 1 is the rim and ring rings_ + 1 the centre: a half-diameter of 10 with 5 rings
        // gives 10, 8, 6, 4, 2 and 0.
        for (int j = 1; j <= rings_ + 1; ++j) {
            // The sphere's sag whatever the surface type; a ring beyond the
            // sphere's reach sits where the sphere ends.
            double sag = 0;
            if (radius != 0) {
                const double under = radius * radius - double(r) * r;
                if (under < 0) cut = true;
                const double root = std::sqrt(std::max(0.0, under));
                // The root nearest the vertex, on the side of the centre of curvature: at r = 10 a
                // radius of 50 gives about 1.01 and -50 gives about -1.01. A radius of 5 cannot
                // reach r = 10, so the root is 0 and the sag stays at 5. A radius of 0 means a
                // plane.
                sag = radius > 0 ? radius - root : radius + root;
            }
            for (int k = 0; k <= arms_; ++k) {
                // Each angle from its arm number, so the last arm meets the first.
                const double t = k * step;
                const double x = r * std::cos(t), y = r * std::sin(t);
                mesh_[at(i, k, j)] = seen(i, tilt(i, x, y, sag));
            }
            r = static_cast<float>(r - hd / rings_);
        }
        if (cut) ++out_.surfacesCut;
    }
}

void Layout3DDrawing::wireFrame() {
    for (int i = 1; i <= n_; ++i) {
        std::int32_t rgb = mirror(i) ? fore_ : kLens;
        if (screen(i)) rgb = kScreen;
        for (int k = firstArm_; k < arms_; ++k)
            for (int j = 1; j <= rings_; ++j) {
                line(p(i, k, j), p(i, k + 1, j), rgb, Layout3DLineKind::Mesh);
                line(p(i, k, j), p(i, k, j + 1), rgb, Layout3DLineKind::Mesh);
                // Each cell draws only its first spoke, so the last cell adds the closing one. A
                // half model would otherwise lack its final edge.
                if (k == arms_ - 1)
                    line(p(i, k + 1, j), p(i, k + 1, j + 1), rgb, Layout3DLineKind::Mesh);
            }
    }
    // The edges of the lenses; glass after the last surface has no rim to
    // go to.
    for (int i = 1; i < n_; ++i) {
        if (!glassAfter(i)) continue;
        for (int k = firstArm_; k <= arms_; ++k)
            line(p(i, k, 1), p(i + 1, k, 1), kLens, Layout3DLineKind::Edge);
    }
}

void Layout3DDrawing::solid() {
    // Facets carry no depth, so their order in the list is what tells a painter which lie in
    // front. Surface 1 comes last in the normal view and first from behind.
    if (SeenFromBehind(s_.angleX, s_.angleY))
        for (int i = 1; i <= n_; ++i)
            fillSurface(i);
    else
        for (int i = n_; i >= 1; --i)
            fillSurface(i);
}

// The four corners are what gets drawn; a, b and c serve only to find the facing and the shade.
void Layout3DDrawing::lensFacet(int i, const std::array<Vec3, 4>& corners, const Vec3& a,
                                const Vec3& b, const Vec3& c) {
    const FacetShade shade = ShadeFacet(a, b, c, g_.TotalTrack);
    // A facet of no area has no side to be seen from.
    if (!shade.valid) {
        ++out_.facetsWithoutNormal;
        return;
    }
    if (shade.cosine <= 0) return; // facing away
    Layout3DFacet f;
    for (std::size_t q = 0; q < 4; ++q)
        f.corners[q] = {corners[q][0], corners[q][1]};
    f.surface = i;
    if (s_.model == Layout3DModel::Solid) {
        f.fill = kSolidFill;
        f.outline = kSolidOutline;
    } else {
        // An outline in the fill's colour hides the mesh between shaded facets.
        f.fill = f.outline = shade.rgb;
    }
    out_.facets.push_back(f);
}

void Layout3DDrawing::facet(int i, const std::array<Vec3, 4>& corners, const Vec3& a, const Vec3& b,
                            const Vec3& c) {
    Layout3DFacet f;
    for (std::size_t q = 0; q < 4; ++q)
        f.corners[q] = {corners[q][0], corners[q][1]};
    f.surface = i;
    // Mirrors and screens are added whichever way they face; only lens facets can be dropped. A
    // mirror is tested first here, so a screen that reflects is drawn as a mirror, while in the
    // wire frame the screen's colour wins.
    if (mirror(i)) { // see-through: an outline only
        f.filled = false;
        f.outline = fore_;
        f.fill = kMirrorFill;
    } else if (screen(i)) {
        f.outline = kScreen;
        f.fill = kScreenFill;
    } else {
        lensFacet(i, corners, a, b, c);
        return;
    }
    out_.facets.push_back(f);
}

void Layout3DDrawing::fillSurface(int i) {
    const bool behind = SeenFromBehind(s_.angleX, s_.angleY);
    for (int k = firstArm_; k < arms_; ++k)
        for (int j = 1; j <= rings_; ++j) {
            const std::array<Vec3, 4> c{p(i, k, j), p(i, k + 1, j), p(i, k + 1, j + 1),
                                        p(i, k, j + 1)};
            // Seen from behind, the three points run the other way round, which turns the normal
            // so that the faces now in view pass the test. At the innermost ring both inner
            // corners meet at the centre, but the points chosen still span a triangle.
            if (behind)
                facet(i, c, p(i, k + 1, j), p(i, k, j), p(i, k, j + 1));
            else
                facet(i, c, p(i, k, j), p(i, k + 1, j), p(i, k + 1, j + 1));
        }
    // The band and the cut faces close the lens that ends at surface i.
    if (i < 2 || !glassAfter(i - 1)) return;
    for (int k = firstArm_; k < arms_; ++k) {
        lensFacet(i, {p(i, k, 1), p(i - 1, k, 1), p(i - 1, k + 1, 1), p(i, k + 1, 1)},
                  p(i - 1, k, 1), p(i, k, 1), p(i, k + 1, 1));
        // The two cut faces exist only in a half model: one at the last arm, one at firstArm_.
        // They look in opposite directions, so their points are listed in opposite orders.
        if (!s_.half) continue;
        if (k == arms_ - 1)
            for (int j = 1; j <= rings_; ++j)
                lensFacet(i,
                          {p(i - 1, k + 1, j), p(i, k + 1, j), p(i, k + 1, j + 1),
                           p(i - 1, k + 1, j + 1)},
                          p(i, k + 1, j), p(i, k + 1, j + 1), p(i - 1, k + 1, j + 1));
        if (k == firstArm_)
            for (int j = 1; j <= rings_; ++j)
                lensFacet(i, {p(i - 1, k, j), p(i, k, j), p(i, k, j + 1), p(i - 1, k, j + 1)},
                          p(i, k, j + 1), p(i, k, j), p(i - 1, k, j));
    }
}

void Layout3DDrawing::ray(Layout3DLineKind kind, int number, double y, double l, double m,
                          double n) {
    // The line starts at height y in the plane of the first surface's vertex, since element 0 of
    // VertexZ belongs to surface 1.
    Vec3 from = view_ * Vec3{0, y, g_.VertexZ[0] - centreZ_};
    const DrawnRay traced =
        TraceDrawnRay(kernel_, path_, y, l, m, n, !s_.plotVignetted, g_.imageDistance);
    const std::int32_t rgb = kind == Layout3DLineKind::AxialRay ? kAxialFan : kFieldFan;
    // The segments up to the last surface reached are kept for failed and stopped rays too, so the
    // drawing shows where they end. Each ray then adds to exactly one of the three counters.
    for (int i = 1; i <= traced.last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Vec3 to = seen(i, tilt(i, path_.x[k], path_.y[k], path_.z[k]));
        line(from, to, rgb, kind, number);
        from = to;
    }
    if (traced.end == DrawnRayEnd::Failed) {
        ++out_.raysFailed;
        return;
    }
    if (traced.end == DrawnRayEnd::Stopped) {
        ++out_.raysStopped;
        return;
    }
    // The image plane, a surface N + 1 that stands VertexZ(N) along.
    const int image = n_ + 1;
    line(from, seen(image, tilt(image, kernel_.RayX, kernel_.RayY, kernel_.RayZ)), rgb, kind,
         number);
    ++out_.raysDrawn;
}

// For an infinite object `height` is not used, for a finite one `u` is not. The ray count per half
// must be positive because the step divides by it; fans() sees to that. A radius of 10 with 2 rays
// per half, starting at 10, gives 10, 5, 0, -5 and -10.
void Layout3DDrawing::fan(Layout3DLineKind kind, double height, double startHeight, double u,
                          bool infinite) {
    const int count = s_.raysPerHalfFan;
    const double distance = d_.ObjectDistance;
    // Each height from the top one, so the middle ray is the chief ray.
    const double step = d_.EntranceBeamRadius / count;
    for (int r = 0; r < 2 * count + 1; ++r) {
        const double y = startHeight - r * step;
        if (infinite) {
            ray(kind, r, y, 0, std::sin(u), std::cos(u));
        } else {
            // Direction cosines from the object point to height y at the first vertex. For an
            // object height of -10, y = 5 and a distance of 100, the length is about 101.12 and
            // the cosines are about 0.148 and 0.989.
            const double dist = std::sqrt((y - height) * (y - height) + distance * distance);
            ray(kind, r, y, 0, (y - height) / dist, distance / dist);
        }
    }
}

void Layout3DDrawing::fans() {
    if (s_.raysPerHalfFan <= 0) return;
    const double beam = d_.EntranceBeamRadius, pupil = d_.EntrancePupilPos;
    const double distance = d_.ObjectDistance;
    // An object distance of 0 stands for an object at infinity.
    const bool infinite = distance == 0;
    fan(Layout3DLineKind::AxialRay, 0, beam, 0, infinite);
    if (infinite) {
        const double u = kRadiansPerDegree * s_.fieldAngleY;
        fan(Layout3DLineKind::FieldRay, 0, pupil * std::tan(u) + beam, u, true);
        return;
    }
    const double h = d_.ObjectHeight;
    // Height at which the chief ray crosses the first vertex plane, with a negative pupil position
    // lying behind that plane. For pupil -20, h = 10 and distance 100 it is -200 / -120, about
    // 1.67.
    const double chief = pupil * h / -(distance - pupil);
    // An object in the pupil plane has no chief ray to centre the fan on.
    if (!std::isfinite(chief)) {
        // The whole field fan counts as failed, so the three counters still add up to two full
        // fans.
        out_.raysFailed += 2 * s_.raysPerHalfFan + 1;
        return;
    }
    fan(Layout3DLineKind::FieldRay, h, chief + beam, 0, false);
}

void Layout3DDrawing::scaleBar(const ViewWindow& view) {
    const double w = view.width(), h = view.height();
    const double barY = view.ViewTop - std::fabs(h / 30);
    // The bar spans a tenth of the view's width, so its length and label follow the zoom: in a
    // view 125 wide it is 12.5 long and labelled 12.500.
    out_.lines.push_back({{view.ViewLeft + 0.05 * w, barY},
                          {view.ViewLeft + 0.15 * w, barY},
                          fore_,
                          3,
                          Layout3DLineKind::ScaleBar,
                          -1});
    out_.texts.push_back({view.ViewLeft + 0.16 * w, view.ViewTop - std::fabs(h / 70),
                          FixedText(std::fabs(0.1 * w), 3), fore_});
    out_.totalTrack = FixedText(std::fabs(g_.TotalTrack), 2);
}

} // namespace

void DrawLayout3D(const Design& d, const LayoutGeometry& g, const ViewWindow& view,
                  const Layout3DSettings& s, Layout3DPicture& out) {
    // Both checks come before the output is cleared, so a throw leaves the earlier picture
    // untouched. The second refuses a geometry computed for another number of surfaces, since both
    // sets of arrays are read with the same index.
    if (d.SurfaceCount < 1 || d.SurfaceCount > 100) throw IndexError(d.SurfaceCount, 1, 100);
    if (g.n != d.SurfaceCount) throw IndexError(g.n, d.SurfaceCount, d.SurfaceCount);
    out.clear();
    out.view = view;
    out.background = s.background == 1   ? Rgb(10, 10, 10)
                     : s.background == 2 ? Rgb(222, 222, 222)
                                         : Rgb(255, 255, 255);
    Layout3DDrawing drawing(d, g, s, out);
    drawing.mesh();
    if (s.model == Layout3DModel::WireFrame)
        drawing.wireFrame();
    else
        drawing.solid();
    drawing.fans();
    drawing.scaleBar(view);
}

} // namespace voran
