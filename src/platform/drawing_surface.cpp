// The picture's coordinate system, drawing state and drawing calls, and the
// texts it has drawn. Its image in pixels of the screen, and how the widget
// shows it, are in drawing_surface_image.cpp.
#include "platform/drawing_surface.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "common/errors.h"
#include "platform/fonts.h"

namespace voran {

namespace {

// Beyond any picture: a pixel coordinate is held within this before it
// becomes an int.
constexpr double kMaxPixel = 1e9;

// Whole pixels, halves to even: the one place a drawing's pixel becomes an
// int. Callers clip first; a value beyond any picture saturates, and one
// that is not a number is refused as every coordinate that is not finite.
inline int Px(double v) {
    if (std::isnan(v)) throw MathError(MathFailure::Overflow, "drawing coordinate out of range");
    return static_cast<int>(std::nearbyint(std::clamp(v, -kMaxPixel, kMaxPixel)));
}

Qt::BrushStyle BrushStyleOf(DrawingSurface::FillStyle s) {
    using F = DrawingSurface::FillStyle;
    switch (s) {
    case F::Solid: return Qt::SolidPattern;
    case F::Transparent: return Qt::NoBrush;
    case F::HorizontalLine: return Qt::HorPattern;
    case F::VerticalLine: return Qt::VerPattern;
    case F::UpwardDiagonal: return Qt::BDiagPattern;
    case F::DownwardDiagonal: return Qt::FDiagPattern;
    case F::Cross: return Qt::CrossPattern;
    case F::DiagonalCross: return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

// Coordinates farther than this outside the picture are clipped before they
// are rounded, so huge zooms neither overflow nor slow the rasteriser.
constexpr double kClipMargin = 64;

// Polygons of at most this many corners are filled by FillPixelCentres.
constexpr int kMostDirectCorners = 8;

// Fills the pixels of an RGB32 image (`bits`, `bytesPerLine`, `width` x
// `height`) whose centres lie inside the polygon by the odd-even rule, as
// the raster engine fills a polygon without antialiasing: a pixel row from
// the edges that cross its centre line (an edge holds its upper end, not
// its lower), each span to the right of its left crossing up to its right
// one. At most kMostDirectCorners corners.
void FillPixelCentres(uchar* bits, qsizetype bytesPerLine, int width, int height, const QPointF* p,
                      int count, QRgb colour) {
    // Each edge from its upper end, so that an edge two polygons share
    // crosses at the same place in both; level edges cross no centre line.
    struct Edge {
        double top, bottom, x, slope;
    };
    Edge edges[kMostDirectCorners];
    int edgeCount = 0;
    double top = p[0].y(), bottom = p[0].y();
    for (int i = 0; i < count; ++i) {
        QPointF a = p[i], b = p[(i + 1) % count];
        if (b.y() < a.y()) std::swap(a, b);
        top = std::min(top, a.y());
        bottom = std::max(bottom, b.y());
        if (a.y() < b.y())
            edges[edgeCount++] = {a.y(), b.y(), a.x(), (b.x() - a.x()) / (b.y() - a.y())};
    }
    const int firstRow = std::max(0, static_cast<int>(std::ceil(top - 0.5)));
    const int endRow = std::min(height, static_cast<int>(std::ceil(bottom - 0.5)));
    double cross[kMostDirectCorners];
    for (int y = firstRow; y < endRow; ++y) {
        const double centre = y + 0.5;
        int crossings = 0;
        for (int e = 0; e < edgeCount; ++e) {
            const Edge& g = edges[e];
            if (!(g.top <= centre && centre < g.bottom)) continue;
            // Kept in order as they come: a few at most.
            const double x = g.x + (centre - g.top) * g.slope;
            int k = crossings++;
            for (; k > 0 && cross[k - 1] > x; --k)
                cross[k] = cross[k - 1];
            cross[k] = x;
        }
        auto* line = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
        for (int k = 0; k + 1 < crossings; k += 2) {
            auto column = [width](double x) {
                return static_cast<int>(std::clamp(std::floor(x - 0.5) + 1, 0.0, double(width)));
            };
            const int from = column(cross[k]), to = column(cross[k + 1]);
            for (int x = from; x < to; ++x)
                line[x] = colour;
        }
    }
}

// The area a solid line of `width` pixels with square ends covers from a
// to b: a square about a for a line of no length.
std::array<QPointF, 4> SquareEndedLine(QPoint a, QPoint b, int width) {
    const double h = width / 2.0;
    if (a == b)
        return {QPointF(a.x() - h, a.y() - h), QPointF(a.x() + h, a.y() - h),
                QPointF(a.x() + h, a.y() + h), QPointF(a.x() - h, a.y() + h)};
    const double dx = b.x() - a.x(), dy = b.y() - a.y(), length = std::hypot(dx, dy);
    const QPointF along(dx / length * h, dy / length * h), across(-along.y(), along.x());
    return {QPointF(a) - along + across, QPointF(b) + along + across, QPointF(b) + along - across,
            QPointF(a) - along - across};
}

} // namespace

// --- mapping ------------------------------------------------------------------------

// A rectangle of whole logical pixels as the pixels of the image that cover
// them, so that rectangles side by side stay side by side at any ratio.
QRect DrawingSurface::DeviceBlock(const QRect& logical) const {
    if (ratio_ == 1) return logical;
    auto edge = [this](int k) { return Px(k * ratio_); };
    return QRect(QPoint(edge(logical.left()), edge(logical.top())),
                 QPoint(edge(logical.right() + 1) - 1, edge(logical.bottom() + 1) - 1));
}

// Where a wide pen is centred for a figure at `device` (a coordinate of the
// image), so that its line covers the same logical pixels as on a screen of
// ratio 1: there a pen centred on a pixel's centre covers as many pixels on
// either side, and a pen of an even width the one more to the right and
// below (the rasteriser's rule for the pixels its edges halve).
double DrawingSurface::PenCentre(double device) const {
    if (ratio_ == 1) return Px(device) + 0.5;
    return (Px((device + 0.5) / ratio_ - 0.5) + PenOffset()) * ratio_;
}

double DrawingSurface::PenOffset() const { return drawWidth_ % 2 == 0 ? 1.0 : 0.5; }

void DrawingSurface::UpdateMapping() {
    const double w = logical_.width(), h = logical_.height();
    // A scale set at one size may not map at another (a width of a few
    // units in 1e-310): the drawing calls then refuse every point.
    if (!userScale_) {
        left_ = top_ = 0;
        width_ = w;
        height_ = h;
    }
    sx_ = w / width_;
    sy_ = h / height_;
    ox_ = -left_ * sx_;
    oy_ = -top_ * sy_;
    // Pixel k of the picture is covered by pixels k * ratio .. (k + 1) *
    // ratio of the image; a point keeps its place inside its pixel.
    if (ratio_ == 1) {
        dsx_ = sx_;
        dsy_ = sy_;
        dox_ = ox_;
        doy_ = oy_;
    } else {
        dsx_ = sx_ * ratio_;
        dsy_ = sy_ * ratio_;
        dox_ = (ox_ + 0.5) * ratio_ - 0.5;
        doy_ = (oy_ + 0.5) * ratio_ - 0.5;
    }
    mapped_ = std::isfinite(dsx_) && std::isfinite(dsy_) && std::isfinite(dox_) &&
              std::isfinite(doy_) && std::isfinite(sx_) && std::isfinite(sy_) &&
              std::isfinite(ox_) && std::isfinite(oy_);
}

double DrawingSurface::ScaleWidth() const { return userScale_ ? width_ : pictureSize().width(); }
double DrawingSurface::ScaleHeight() const { return userScale_ ? height_ : pictureSize().height(); }

void DrawingSurface::Scale(double x1, double y1, double x2, double y2) {
    const double w = x2 - x1, h = y2 - y1;
    // Checked here, not by RequireFinite: a scale that maps is how a picture
    // whose old one no longer does comes back.
    for (double v : {x1, y1, x2, y2, w, h})
        if (!std::isfinite(v))
            throw MathError(MathFailure::Overflow, "drawing coordinate out of range");
    if (w == 0 || h == 0)
        throw MathError(MathFailure::DivisionByZero, "scale of zero width or height");
    SyncImageSize();
    const bool wasUser = userScale_;
    const double was[4] = {left_, top_, width_, height_};
    userScale_ = true;
    left_ = x1;
    top_ = y1;
    width_ = w;
    height_ = h;
    UpdateMapping();
    if (!mapped_) {
        // So small a width or height puts a pixel beyond a double.
        userScale_ = wasUser;
        left_ = was[0];
        top_ = was[1];
        width_ = was[2];
        height_ = was[3];
        UpdateMapping();
        throw MathError(MathFailure::Overflow, "scale too small to draw");
    }
}

void DrawingSurface::ScalePixels() {
    userScale_ = false;
    SyncImageSize();
    UpdateMapping();
}

void DrawingSurface::setScaleLeft(double v) {
    Scale(v, top_, v + ScaleWidth(), top_ + ScaleHeight());
}
void DrawingSurface::setScaleTop(double v) {
    Scale(left_, v, left_ + ScaleWidth(), v + ScaleHeight());
}
void DrawingSurface::setScaleWidth(double v) {
    Scale(left_, top_, left_ + v, top_ + ScaleHeight());
}
void DrawingSurface::setScaleHeight(double v) {
    Scale(left_, top_, left_ + ScaleWidth(), top_ + v);
}

double DrawingSurface::PixelsToScaleX(double pixels) const { return pixels / sx_; }
double DrawingSurface::PixelsToScaleY(double pixels) const { return pixels / sy_; }

QPointF DrawingSurface::FromPixels(const QPointF& p) const {
    return {(p.x() - ox_) / sx_, (p.y() - oy_) / sy_};
}

// Every drawing call passes its user coordinates and sizes through here
// before they become pixels.
void DrawingSurface::RequireFinite(double a, double b) const {
    if (!std::isfinite(a) || !std::isfinite(b) || !mapped_)
        throw MathError(MathFailure::Overflow, "drawing coordinate out of range");
}

// --- state ------------------------------------------------------------------------

void DrawingSurface::setBackColor(const QColor& c) {
    back_ = c;
    Cls();
}

void DrawingSurface::setFillColor(const QColor& c) {
    fillColor_ = c;
    fillBrush_ = QBrush(fillColor_, BrushStyleOf(fillStyle_));
}

void DrawingSurface::setFillStyle(FillStyle s) {
    fillStyle_ = s;
    fillBrush_ = QBrush(fillColor_, BrushStyleOf(fillStyle_));
}

void DrawingSurface::setDrawWidth(int pixels) {
    drawWidth_ = std::max(1, pixels);
    penWidth_ = std::max(1, Px(drawWidth_ * ratio_));
    penCount_ = 0;
}

void DrawingSurface::setDrawStyle(DrawStyle s) {
    drawStyle_ = s;
    penCount_ = 0;
}

void DrawingSurface::setFontName(const QString& family) {
    QFont f = font();
    f.setFamily(family);
    setFont(Carried(f));
}
void DrawingSurface::setFontSize(double points) {
    QFont f = font();
    if (points > 0) f.setPointSizeF(points);
    setFont(f);
}
void DrawingSurface::setFontBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}
void DrawingSurface::setFontItalic(bool italic) {
    QFont f = font();
    f.setItalic(italic);
    setFont(f);
}

void DrawingSurface::UpdateFont() {
    if (!painter_.isActive()) return;
    painter_.setFont(font());
    QFontMetricsF fm(painter_.font(), &image_);
    fontAscent_ = fm.ascent();
    fontHeight_ = fm.height();
    fontFamily_ = QFontInfo(painter_.font()).family();
}

QPen DrawingSurface::MakePen(QRgb rgb) const {
    Qt::PenStyle style = Qt::SolidLine;
    // Like the system's pens, only thin lines show a dash pattern.
    if (drawWidth_ == 1) {
        switch (drawStyle_) {
        case DrawStyle::Dash: style = Qt::DashLine; break;
        case DrawStyle::Dot: style = Qt::DotLine; break;
        case DrawStyle::DashDot: style = Qt::DashDotLine; break;
        case DrawStyle::DashDotDot: style = Qt::DashDotDotLine; break;
        default: break;
        }
    }
    if (drawStyle_ == DrawStyle::Transparent) style = Qt::NoPen;
    QPen pen(QColor::fromRgb(rgb), penWidth_, style, drawWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap,
             Qt::RoundJoin);
    return pen;
}

// Pens are kept per colour so that drawing in a handful of colours sets a
// shared pen instead of building one per call.
const QPen& DrawingSurface::PenFor(QRgb rgb) {
    for (int i = 0; i < penCount_; ++i)
        if (pens_[i].rgb == rgb) return pens_[i].pen;
    PenSlot& slot = pens_[penCount_ < kPenSlots ? penCount_ : penNext_];
    if (penCount_ < kPenSlots) {
        ++penCount_;
    } else {
        penNext_ = (penNext_ + 1) % kPenSlots;
    }
    slot.rgb = rgb;
    slot.pen = MakePen(rgb);
    return slot.pen;
}

// --- drawing ------------------------------------------------------------------------

void DrawingSurface::Cls() {
    SyncImageSize(Drawn::Drop);
    painter_.fillRect(canvas_.rect(), back_);
    drawn_.clear();
    curX_ = curY_ = 0;
    Touched();
}

void DrawingSurface::PSet(double x, double y, const QColor& c) {
    RequireFinite(x, y);
    SyncImageSize();
    curX_ = x;
    curY_ = y;
    const double fx = x * sx_ + ox_, fy = y * sy_ + oy_;
    if (drawWidth_ == 1) {
        if (drawStyle_ == DrawStyle::Transparent) return;
        const int w = logical_.width(), h = logical_.height();
        if (fx < -0.5 || fy < -0.5 || fx >= w + 0.5 || fy >= h + 0.5) return;
        const int px = Px(fx), py = Px(fy);
        if (px < 0 || py < 0 || px >= w || py >= h) return;
        if (ratio_ == 1) {
            reinterpret_cast<QRgb*>(bits_ + py * bytesPerLine_)[px] = c.rgb();
        } else {
            // A square of pixels of the image, as wide as a one-pixel line,
            // about the centre of the logical pixel: every dot of a diagram
            // the same size, and Point reads it back there.
            const int n = penWidth_;
            auto start = [this, n](int k) {
                return static_cast<int>(std::floor((k + 0.5) * ratio_ - n / 2.0 + 0.5));
            };
            const QRect dot = QRect(start(px), start(py), n, n) & canvas_.rect();
            for (int row = dot.top(); row <= dot.bottom(); ++row) {
                QRgb* line = reinterpret_cast<QRgb*>(bits_ + row * bytesPerLine_);
                std::fill(line + dot.left(), line + dot.right() + 1, c.rgb());
            }
        }
        Touched();
        return;
    }
    const double dx = DevX(x), dy = DevY(y);
    const int w = canvas_.width(), h = canvas_.height();
    const double m = penWidth_;
    if (dx < -m || dy < -m || dx > w + m || dy > h + m) return;
    // A wide pen is centred on the pixel's centre, half a unit in.
    painter_.setPen(PenFor(c.rgb()));
    painter_.drawPoint(QPointF(PenCentre(dx), PenCentre(dy)));
    Touched();
}

QColor DrawingSurface::Point(double x, double y) const {
    const QImage& img = image();
    const double fx = x * sx_ + ox_, fy = y * sy_ + oy_;
    const int w = logical_.width(), h = logical_.height();
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx < -0.5 || fy < -0.5 || fx >= w + 0.5 ||
        fy >= h + 0.5)
        return {};
    const int px = Px(fx), py = Px(fy);
    if (px < 0 || py < 0 || px >= w || py >= h) return {};
    return QColor::fromRgb(img.pixel(DeviceIndex(px), DeviceIndex(py)));
}

namespace {

bool Finite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Where the cut of a segment lies, along it from either end: t from the
// first, u = 1 - t from the second, each computed from its own end so that
// neither loses the digits of a near end to a far one.
struct Cut {
    double t, u;
    int edge; // -1: the end itself; 0, 1: x = left, right; 2, 3: y = top, bottom
};

// The point of the cut on the segment a-b (in halves): the coordinate the
// edge fixes is the edge's, the other is taken from the nearer end.
QPointF CutPoint(const QPointF& a, const QPointF& b, const Cut& c, const double (&edges)[4]) {
    if (c.edge < 0) return c.t == 0 ? a * 2 : b * 2;
    const bool alongX = c.edge < 2; // the edge is a vertical line
    const double fa = alongX ? a.y() : a.x(), fb = alongX ? b.y() : b.x();
    const double free = c.t <= c.u ? fa + c.t * (fb - fa) : fb - c.u * (fb - fa);
    const double fixed = edges[c.edge];
    return alongX ? QPointF(2 * fixed, 2 * free) : QPointF(2 * free, 2 * fixed);
}

// Liang-Barsky: the segment cut to `r`; false when nothing is left. Worked in
// halves, so that no difference of two finite coordinates overflows (halving
// is exact), and each cut taken from its nearer end.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, const QRectF& r) {
    if (x1 >= r.left() && x1 <= r.right() && y1 >= r.top() && y1 <= r.bottom() && x2 >= r.left() &&
        x2 <= r.right() && y2 >= r.top() && y2 <= r.bottom())
        return true;
    const QPointF a(x1 / 2, y1 / 2), b(x2 / 2, y2 / 2);
    const double edges[4] = {r.left() / 2, r.right() / 2, r.top() / 2, r.bottom() / 2};
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // Edge i keeps the side where q >= 0: p the change of q along a-b, q at a
    // and at b.
    const double p[4] = {-dx, dx, -dy, dy};
    const double qa[4] = {a.x() - edges[0], edges[1] - a.x(), a.y() - edges[2], edges[3] - a.y()};
    const double qb[4] = {b.x() - edges[0], edges[1] - b.x(), b.y() - edges[2], edges[3] - b.y()};
    Cut in{0, 1, -1}, out{1, 0, -1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (qa[i] < 0) return false;
            continue;
        }
        const double t = qa[i] / p[i], u = -qb[i] / p[i];
        if (p[i] < 0) {
            if (t > out.t) return false;
            if (t > in.t) in = {t, u, i};
        } else {
            if (t < in.t) return false;
            if (t < out.t) out = {t, u, i};
        }
    }
    const QPointF from = CutPoint(a, b, in, edges), to = CutPoint(a, b, out, edges);
    x1 = from.x();
    y1 = from.y();
    x2 = to.x();
    y2 = to.y();
    return true;
}

// Sutherland-Hodgman: the closed polygon `in` cut to `r`, so its edges inside
// keep their slopes; `out` is scratch. In halves, each crossing taken from the
// nearer end of its edge, as ClipSegment.
void ClipPolygon(std::vector<QPointF>& in, std::vector<QPointF>& out, const QRectF& r) {
    const double edges[4] = {r.left() / 2, r.right() / 2, r.top() / 2, r.bottom() / 2};
    for (int e = 0; e < 4; ++e) {
        const bool alongX = e < 2;
        const double line = edges[e];
        // Edges 0 and 2 keep what lies above their line, 1 and 3 below.
        auto outside = [&](const QPointF& p) {
            const double v = (alongX ? p.x() : p.y()) / 2;
            return e % 2 == 0 ? v < line : v > line;
        };
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const QPointF& a = in[i];
            const QPointF& b = in[(i + 1) % in.size()];
            if (!outside(a)) out.push_back(a);
            if (outside(a) == outside(b)) continue;
            const QPointF ha = a / 2, hb = b / 2;
            const double va = alongX ? ha.x() : ha.y(), vb = alongX ? hb.x() : hb.y();
            const double t = (line - va) / (vb - va), u = (vb - line) / (vb - va);
            out.push_back(CutPoint(ha, hb, {t, u, e}, edges));
        }
        in.swap(out);
    }
}

} // namespace

// The picture grown by the margin, in pixels of the image.
QRectF DrawingSurface::DeviceClip() const {
    const double m = kClipMargin * ratio_ + penWidth_;
    return QRectF(QPointF(-m, -m), QPointF(canvas_.width() + m, canvas_.height() + m));
}

// The same in user coordinates; empty when the scale cannot map it back.
std::optional<QRectF> DrawingSurface::UserClip() const {
    const QRectF d = DeviceClip();
    const double x1 = (d.left() - dox_) / dsx_, x2 = (d.right() - dox_) / dsx_;
    const double y1 = (d.top() - doy_) / dsy_, y2 = (d.bottom() - doy_) / dsy_;
    if (!Finite(x1, x2, y1, y2)) return std::nullopt;
    return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)),
                  QPointF(std::max(x1, x2), std::max(y1, y2)));
}

// Every line and polygon reaches its pixels through these two. A corner far
// outside the picture may lie where its pixel coordinate overflows (1e308 at
// a scale above 1): the figure is then cut in user coordinates first, so
// that no value that is not finite is ever turned into a pixel.
bool DrawingSurface::DeviceSegment(double& x1, double& y1, double& x2, double& y2) const {
    double ax = DevX(x1), ay = DevY(y1), bx = DevX(x2), by = DevY(y2);
    if (!Finite(ax, ay, bx, by)) {
        const std::optional<QRectF> user = UserClip();
        if (!user || !ClipSegment(x1, y1, x2, y2, *user)) return false;
        ax = DevX(x1), ay = DevY(y1), bx = DevX(x2), by = DevY(y2);
        if (!Finite(ax, ay, bx, by)) return false;
    }
    if (!ClipSegment(ax, ay, bx, by, DeviceClip())) return false;
    x1 = ax, y1 = ay, x2 = bx, y2 = by;
    return true;
}

bool DrawingSurface::DevicePolygon(const QPointF* points, int count) {
    clipIn_.clear();
    bool finite = true;
    for (int i = 0; i < count; ++i) {
        const QPointF p(DevX(points[i].x()), DevY(points[i].y()));
        finite = finite && std::isfinite(p.x()) && std::isfinite(p.y());
        clipIn_.push_back(p);
    }
    if (!finite) {
        const std::optional<QRectF> user = UserClip();
        if (!user) return false;
        clipIn_.assign(points, points + count);
        ClipPolygon(clipIn_, clipOut_, *user);
        for (QPointF& p : clipIn_) {
            p = QPointF(DevX(p.x()), DevY(p.y()));
            if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return false;
        }
    }
    const QRectF r = DeviceClip();
    const bool inside = std::all_of(clipIn_.begin(), clipIn_.end(), [&r](const QPointF& p) {
        return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
    });
    if (!inside) ClipPolygon(clipIn_, clipOut_, r);
    return !clipIn_.empty();
}

// Every two-point figure checks its corners, follows the widget's size and
// leaves the current position at its second point.
void DrawingSurface::StartFigure(double x1, double y1, double x2, double y2) {
    RequireFinite(x1, y1);
    RequireFinite(x2, y2);
    SyncImageSize();
    curX_ = x2;
    curY_ = y2;
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2, const QColor& c) {
    StartFigure(x1, y1, x2, y2);
    if (drawStyle_ == DrawStyle::Transparent) return;
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (!DeviceSegment(ax, ay, bx, by)) return;
    painter_.setPen(PenFor(c.rgb()));
    if (penWidth_ == 1) {
        painter_.drawLine(QPoint(Px(ax), Px(ay)), QPoint(Px(bx), Px(by)));
    } else {
        // A wide pen is centred on the pixels' centres, half a unit in.
        painter_.drawLine(QPointF(PenCentre(ax), PenCentre(ay)),
                          QPointF(PenCentre(bx), PenCentre(by)));
    }
    Touched();
}

namespace {
// A rectangle in pixels between two corners, clamped so that it fits an int
// and stays just outside the picture where it runs beyond it.
QRect CornerRect(double ax, double ay, double bx, double by, int w, int h, double m = kClipMargin) {
    auto cx = [&](double v) { return Px(std::clamp(v, -m, w + m)); };
    auto cy = [&](double v) { return Px(std::clamp(v, -m, h + m)); };
    return QRect(QPoint(std::min(cx(ax), cx(bx)), std::min(cy(ay), cy(by))),
                 QPoint(std::max(cx(ax), cx(bx)), std::max(cy(ay), cy(by))));
}
} // namespace

void DrawingSurface::Box(double x1, double y1, double x2, double y2, const QColor& c) {
    StartFigure(x1, y1, x2, y2);
    const QRect r = CornerRect(x1 * sx_ + ox_, y1 * sy_ + oy_, x2 * sx_ + ox_, y2 * sy_ + oy_,
                               logical_.width(), logical_.height());
    painter_.setPen(PenFor(c.rgb()));
    painter_.setBrush(fillBrush_);
    if (ratio_ == 1 || penWidth_ == 1) {
        // Integer corners with a one-pixel pen outline both corner pixels.
        const QRect d = DeviceBlock(r);
        painter_.drawRect(QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1));
    } else {
        // A wide pen centred on the corner pixels, as on a screen of ratio 1.
        const double off = PenOffset();
        painter_.drawRect(QRectF(QPointF(r.left() + off, r.top() + off) * ratio_,
                                 QPointF(r.right() + off, r.bottom() + off) * ratio_));
    }
    painter_.setBrush(Qt::NoBrush);
    if (fillStyle_ == FillStyle::Solid) drawn_.forgetUnder(r);
    Touched();
}

void DrawingSurface::FilledBox(double x1, double y1, double x2, double y2, const QColor& c) {
    StartFigure(x1, y1, x2, y2);
    const QRect r = CornerRect(x1 * sx_ + ox_, y1 * sy_ + oy_, x2 * sx_ + ox_, y2 * sy_ + oy_,
                               logical_.width(), logical_.height());
    painter_.fillRect(DeviceBlock(r), c);
    drawn_.forgetUnder(r);
    Touched();
}

void DrawingSurface::Circle(double x, double y, double radius, const QColor& c) {
    RequireFinite(x, y);
    RequireFinite(radius, radius * sx_);
    SyncImageSize();
    curX_ = x;
    curY_ = y;
    const double fx = DevX(x), fy = DevY(y);
    const double r = std::fabs(radius * dsx_);
    const int w = canvas_.width(), h = canvas_.height(), m = penWidth_;
    // Entirely outside the picture (or larger than any view): nothing shows.
    if (fx + r < -m || fy + r < -m || fx - r > w + m || fy - r > h + m || r > 1e7 * ratio_) return;
    painter_.setPen(PenFor(c.rgb()));
    painter_.setBrush(fillBrush_);
    // Centred on the pixel's centre, so the circle is symmetric about it.
    painter_.drawEllipse(QPointF(PenCentre(fx), PenCentre(fy)), r, r);
    painter_.setBrush(Qt::NoBrush);
    Touched();
}

void DrawingSurface::Polygon(const QPointF* points, int count) {
    if (count <= 0) return;
    SyncImageSize();
    for (int i = 0; i < count; ++i)
        RequireFinite(points[i].x(), points[i].y());
    if (!DevicePolygon(points, count)) return;
    polygon_.clear();
    for (const QPointF& p : clipIn_)
        polygon_.push_back(QPoint(Px(p.x()), Px(p.y())));
    DrawPolygonDevice(polygon_.data(), static_cast<int>(polygon_.size()), true);
}

void DrawingSurface::PolygonPixels(const QPoint* points, int count, bool fill,
                                   unsigned outlinedLater) {
    if (count <= 0) return;
    SyncImageSize();
    if (ratio_ == 1) {
        DrawPolygonDevice(points, count, fill, outlinedLater);
        return;
    }
    polygon_.clear();
    for (int i = 0; i < count; ++i)
        polygon_.push_back(QPoint(Px((points[i].x() + 0.5) * ratio_ - 0.5),
                                  Px((points[i].y() + 0.5) * ratio_ - 0.5)));
    DrawPolygonDevice(polygon_.data(), count, fill, outlinedLater);
}

void DrawingSurface::DrawPolygonDevice(const QPoint* points, int count, bool fill,
                                       unsigned outlinedLater) {
    const QPen& pen = PenFor(fore_.rgb());
    // The brush stays set: every fill sets its own, and a surface of many
    // facets then changes it only when their fill changes.
    // Made once: a pen or brush made from a style allocates its data, and
    // a relief sets them for each of its thousands of facets.
    static const QPen kNoPen(Qt::NoPen);
    static const QBrush kNoBrush(Qt::NoBrush);
    painter_.setBrush(fill ? fillBrush_ : kNoBrush);
    // A thin line drawn more than one device pixel wide (a picture at a
    // ratio above 1): the outline goes as its edges, which the raster engine
    // draws directly, where a closed outline of that width is stroked as a
    // path at several times the cost. The square ends cover the corners.
    if (count > 1 && penWidth_ > 1 && pen.style() == Qt::SolidLine &&
        pen.capStyle() == Qt::SquareCap) {
        // A few corners in a solid fill (a relief's facet) are filled and
        // outlined in the image directly: the raster engine's own polygon
        // and stroke, pixel centre for pixel centre, without the setting up
        // of its pen for each of thousands of facets.
        const bool direct =
            count <= kMostDirectCorners && fore_.alpha() == 255 &&
            (!fill || (fillStyle_ == FillStyle::Solid && fillColor_.alpha() == 255));
        if (fill && direct) {
            QPointF corners[kMostDirectCorners];
            for (int i = 0; i < count; ++i)
                corners[i] = points[i];
            FillPixelCentres(bits_, bytesPerLine_, canvas_.width(), canvas_.height(), corners,
                             count, fillColor_.rgb());
        } else if (fill) {
            painter_.setPen(kNoPen);
            painter_.drawPolygon(points, count);
        }
        // An edge two polygons share covers the same pixels whichever draws
        // it, so the one drawn later may take it alone.
        edges_.clear();
        for (int i = 0; i < count; ++i)
            if (i >= 32 || !(outlinedLater >> i & 1u))
                edges_.emplace_back(points[i], points[(i + 1) % count]);
        if (direct) {
            for (const QLine& e : edges_) {
                const std::array<QPointF, 4> area = SquareEndedLine(e.p1(), e.p2(), penWidth_);
                FillPixelCentres(bits_, bytesPerLine_, canvas_.width(), canvas_.height(),
                                 area.data(), 4, fore_.rgb());
            }
        } else if (!edges_.empty()) {
            painter_.setPen(pen);
            painter_.drawLines(edges_.data(), static_cast<int>(edges_.size()));
        }
        Touched();
        return;
    }
    painter_.setPen(pen);
    painter_.drawPolygon(points, count);
    Touched();
}

void DrawingSurface::Print(const QString& text, bool newLine) {
    RequireFinite(curX_, curY_);
    SyncImageSize();
    const QPointF p = ToPixels(curX_, curY_);
    const double px = std::clamp(p.x(), -1e6, 1e6), py = std::clamp(p.y(), -1e6, 1e6);
    const int ix = Px(px), iy = Px(py);
    painter_.setPen(PenFor(fore_.rgb()));
    DrawText(QPointF(ix, iy + fontAscent_), text);
    RecordText(text,
               QFontMetricsF(painter_.font(), &image_)
                   .tightBoundingRect(text)
                   .translated(ix, iy + fontAscent_),
               fontFamily_);
    if (newLine) {
        curX_ = left_;
        curY_ = FromPixels(QPointF(ix, iy + fontHeight_)).y();
    } else {
        const double advance = QFontMetricsF(painter_.font(), &image_).horizontalAdvance(text);
        curX_ = FromPixels(QPointF(ix + advance, iy)).x();
    }
    Touched();
}

void DrawingSurface::PrintInside(const QString& text) {
    RequireFinite(curX_, curY_);
    SyncImageSize();
    const QFontMetricsF fm(painter_.font(), &image_);
    const QPointF p = ToPixels(curX_, curY_);
    const double x =
        std::clamp(p.x(), 0.0, std::max(0.0, logical_.width() - fm.horizontalAdvance(text) - 1));
    const double y = std::clamp(p.y(), 0.0, std::max(0.0, logical_.height() - fontHeight_));
    const QPointF at = FromPixels(QPointF(x, y));
    curX_ = at.x();
    curY_ = at.y();
    Print(text, false);
}

void DrawingSurface::PrintInView(const QString& text) {
    RequireFinite(curX_, curY_);
    SyncImageSize();
    const QPointF p = ToPixels(curX_, curY_);
    if (p.x() < 0 || p.y() < 0 || p.x() > logical_.width() || p.y() > logical_.height()) return;
    PrintInside(text);
}

void DrawingSurface::PrintFitted(const QString& text) {
    SyncImageSize();
    PrintFitted(text, FromPixels(QPointF(logical_.width() - 2, 0)).x());
}

void DrawingSurface::PrintFitted(const QString& text, double right) {
    RequireFinite(curX_, curY_);
    RequireFinite(right, 0);
    SyncImageSize();
    const double end = std::min(ToPixels(right, 0).x(), logical_.width() - 2.0);
    const double room = end - std::clamp(ToPixels(curX_, curY_).x(), 0.0, 1e6);
    QFont f = painter_.font();
    const double size = f.pointSizeF();
    for (double scale = 1; size > 0 && scale > 0.4; scale -= 0.05) {
        f.setPointSizeF(size * scale);
        if (QFontMetricsF(f, &image_).horizontalAdvance(text) <= room) break;
    }
    if (f == painter_.font()) {
        PrintInside(text);
        return;
    }
    painter_.setFont(f);
    const QFontMetricsF fm(f, &image_);
    fontAscent_ = fm.ascent();
    fontHeight_ = fm.height();
    PrintInside(text);
    UpdateFont(); // back to the picture's own font
}

void DrawingSurface::PrintRotated(const QString& text, const QFont& font, double degrees) {
    RequireFinite(curX_, curY_);
    SyncImageSize();
    const QPointF p = ToPixels(curX_, curY_);
    const int ix = Px(std::clamp(p.x(), -1e6, 1e6)), iy = Px(std::clamp(p.y(), -1e6, 1e6));
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(PenFor(fore_.rgb()));
    if (ratio_ != 1) painter_.scale(ratio_, ratio_);
    QTransform turn;
    turn.translate(ix, iy);
    turn.rotate(-degrees); // the painter turns clockwise on a y-down image
    painter_.setTransform(turn, true);
    const QFontMetricsF fm(font, &image_);
    painter_.drawText(QPointF(0, fm.ascent()), text);
    const QRectF box = turn.mapRect(fm.tightBoundingRect(text).translated(0, fm.ascent()));
    painter_.restore();
    RecordText(text, box, QFontInfo(font).family());
    Touched();
}

double DrawingSurface::TextWidth(const QString& text) const {
    const QImage& img = image();
    return std::fabs(QFontMetricsF(font(), &img).horizontalAdvance(text) / sx_);
}

double DrawingSurface::TextHeight(const QString& text) const {
    const QImage& img = image();
    QFontMetricsF fm(font(), &img);
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return std::fabs(fm.height() * lines / sy_);
}

void DrawingSurface::PaintPicture(const QImage& picture, double x, double y, double width,
                                  double height) {
    RequireFinite(x, y);
    RequireFinite(width, height);
    SyncImageSize();
    const QPointF a = ToPixels(x, y), b = ToPixels(x + width, y + height);
    const QRectF target = QRectF(a * ratio_, b * ratio_).normalized();
    // A corner beyond a double: no part of so stretched a picture can be shown.
    if (!Finite(target.left(), target.top(), target.width(), target.height())) return;
    // Only the part over the picture is painted, from the part of the source
    // under it, so that the painter gets no coordinate beyond its reach.
    const QRectF shown = target & DeviceClip();
    if (shown.isEmpty()) return;
    if (shown == target) {
        painter_.drawImage(target, picture);
    } else {
        const double fx = picture.width() / target.width(), fy = picture.height() / target.height();
        painter_.drawImage(shown, picture,
                           QRectF((shown.left() - target.left()) * fx,
                                  (shown.top() - target.top()) * fy, shown.width() * fx,
                                  shown.height() * fy));
    }
    drawn_.forgetUnder(QRectF(a, b).normalized());
    Touched();
}

// Text at a point of the logical pixels; the painter draws in pixels of the
// image, so for the text it is scaled to the ratio.
void DrawingSurface::DrawText(const QPointF& at, const QString& text) {
    if (ratio_ == 1) {
        painter_.drawText(at, text);
        return;
    }
    painter_.save();
    painter_.scale(ratio_, ratio_);
    painter_.drawText(at, text);
    painter_.restore();
}

void DrawingSurface::RecordText(const QString& text, const QRectF& box, const QString& family) {
    // Text in the background colour rubs out what was printed there.
    if (fore_.rgb() == back_.rgb())
        drawn_.forgetUnder(box);
    else
        drawn_.add(text, box, family);
}

// --- drawn texts --------------------------------------------------------------------

DrawnTextLog& DrawnTextLog::Of(QWidget* picture) {
    if (auto* log = picture->findChild<DrawnTextLog*>(QString(), Qt::FindDirectChildrenOnly))
        return *log;
    return *new DrawnTextLog(picture);
}

void DrawnTextLog::paint(QPainter& p, const QPointF& at, const QString& text) {
    p.drawText(at, text);
    const QRectF box = QFontMetricsF(p.font(), p.device()).tightBoundingRect(text).translated(at);
    add(text, p.transform().mapRect(box), QFontInfo(p.font()).family());
}

void DrawnTextLog::add(const QString& text, const QRectF& box, const QString& family) {
    if (!text.trimmed().isEmpty()) texts_.push_back({text, box, family});
}

void DrawnTextLog::forgetUnder(const QRectF& cover) {
    std::erase_if(texts_, [&](const DrawnText& t) { return cover.contains(t.box.center()); });
}

// --- events -------------------------------------------------------------------------

void DrawingSurface::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) UpdateFont();
    QWidget::changeEvent(event);
}

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
    const QPointF u = FromPixels(event->position());
    emit MouseDown(event->button(), event->modifiers(), u.x(), u.y());
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
    const QPointF u = FromPixels(event->position());
    emit MouseMove(event->buttons(), event->modifiers(), u.x(), u.y());
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF u = FromPixels(event->position());
    emit MouseUp(event->button(), event->modifiers(), u.x(), u.y());
}

void DrawingSurface::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

} // namespace voran
