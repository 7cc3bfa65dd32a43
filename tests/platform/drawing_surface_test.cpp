#include "platform/drawing_surface.h"

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <vector>

#include "common/errors.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "platform/colors.h"

// Counts the allocations of this thread while a test asks for it, to hold the
// drawing calls to their promise of no per-call allocation. Every form of
// operator new and delete is replaced, all over malloc and free, so that
// memory from one form is never freed by another (the sanitizers check that).
namespace {
thread_local bool g_countAllocations = false;
thread_local long g_allocations = 0;

void* CountedAlloc(std::size_t n, std::size_t align) noexcept {
    if (g_countAllocations) ++g_allocations;
    if (n == 0) n = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(n);
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}
void* CountedAllocOrThrow(std::size_t n, std::size_t align) {
    if (void* p = CountedAlloc(n, align)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return CountedAllocOrThrow(n, 0); }
void* operator new[](std::size_t n) { return CountedAllocOrThrow(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) {
    return CountedAllocOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return CountedAllocOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n, 0); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAlloc(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAlloc(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace voran {
namespace {

using FillStyle = DrawingSurface::FillStyle;
using DrawStyle = DrawingSurface::DrawStyle;

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

// 120 x 120 pixels showing x from -1 to 11 and y from -1 (bottom) to 11
// (top): 10 pixels per unit, y upward, so user (x, y) is pixel
// (10 + 10x, 110 - 10y).
struct PlotFixture : ::testing::Test {
    DrawingSurface surface;
    void SetUp() override {
        surface.resize(120, 120);
        surface.Scale(-1, 11, 11, -1);
    }
    QRgb At(int px, int py) { return surface.image().pixel(px, py); }
};

TEST_F(PlotFixture, LineFromOriginRunsUpTheDiagonalWhenYIsUpward) {
    surface.Line(0, 0, 10, 10);
    for (int k = 0; k <= 100; ++k)
        EXPECT_EQ(At(10 + k, 110 - k), kBlack) << "k=" << k;
    // The other diagonal is empty but where the line crosses it.
    for (int k = 0; k <= 100; k += 10) {
        if (k == 50) continue;
        EXPECT_EQ(At(10 + k, 10 + k), kWhite) << "k=" << k;
    }
    EXPECT_EQ(surface.CurrentX(), 10);
    EXPECT_EQ(surface.CurrentY(), 10);
    EXPECT_EQ(surface.ToPixels(0, 0), QPointF(10, 110));
    EXPECT_EQ(surface.FromPixels(QPointF(110, 10)), QPointF(10, 10));
}

TEST_F(PlotFixture, PointsLandOnTheirPixelAndReadBack) {
    surface.PSet(5, 5, QColor(kRed));
    EXPECT_EQ(At(60, 60), kRed);
    EXPECT_EQ(surface.Point(5, 5), QColor(kRed));
    EXPECT_EQ(surface.Point(5.04, 4.96), QColor(kRed)); // rounds to the same pixel
    EXPECT_FALSE(surface.Point(20, 5).isValid());       // outside the picture
    // Off the picture: nothing drawn, no failure, the position still moves.
    surface.PSet(-500, 1e9);
    EXPECT_EQ(surface.CurrentY(), 1e9);
    // A wide pen draws a round dot of that diameter.
    surface.setDrawWidth(5);
    surface.PSet(2, 2, QColor(kRed));
    for (int d = -2; d <= 2; ++d) {
        EXPECT_EQ(At(30 + d, 90), kRed) << d;
        EXPECT_EQ(At(30, 90 + d), kRed) << d;
    }
    EXPECT_EQ(At(33, 90), kWhite);
    EXPECT_EQ(At(27, 90), kWhite);
}

TEST_F(PlotFixture, FilledPolygonFillsInsideAndOutlinesInForeColour) {
    surface.setFillStyle(FillStyle::Solid);
    surface.setFillColor(QColor(kRed));
    const QPointF triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    surface.Polygon(triangle, 3);
    EXPECT_EQ(At(30, 90), kRed);    // (2, 2) inside
    EXPECT_EQ(At(90, 30), kWhite);  // (8, 8) outside
    EXPECT_EQ(At(10, 110), kBlack); // corner (0, 0) on the outline
    EXPECT_EQ(At(60, 110), kBlack); // (5, 0) on the bottom edge
    // A corner far off the picture: the edges inside keep their slopes.
    surface.Cls();
    const QPointF far[] = {{0, 0}, {1e9, 0}, {0, 1e9}};
    surface.Polygon(far, 3);
    EXPECT_EQ(At(60, 60), kRed);
    EXPECT_EQ(At(119, 0), kRed);
    EXPECT_EQ(At(9, 60), kWhite);  // left of x = 0
    EXPECT_EQ(At(10, 60), kBlack); // the edge along x = 0
    // A transparent fill leaves the inside as it was.
    surface.Cls();
    surface.setFillStyle(FillStyle::Transparent);
    surface.Polygon(triangle, 3);
    EXPECT_EQ(At(30, 90), kWhite);
    EXPECT_EQ(At(60, 110), kBlack);
}

TEST_F(PlotFixture, BoxesAndCircles) {
    // Outline only: the fill style is transparent by default.
    surface.Box(1, 9, 3, 7, QColor(kRed)); // pixels 20..40 x 20..40
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(At(40, 40), kRed);
    EXPECT_EQ(At(30, 30), kWhite);
    surface.FilledBox(5, 9, 7, 7, QColor(kRed)); // pixels 60..80
    EXPECT_EQ(At(70, 30), kRed);
    EXPECT_EQ(At(60, 20), kRed);
    EXPECT_EQ(At(80, 40), kRed);
    EXPECT_EQ(At(81, 40), kWhite);

    // The radius is in x units even where y has another scale: on a picture
    // with 10 pixels per x unit and 5 per y unit the circle stays round.
    surface.Cls();
    surface.Scale(-6, 12, 6, -12);
    surface.setFillStyle(FillStyle::Solid);
    surface.setFillColor(QColor(kRed));
    surface.Circle(0, 0, 4); // centre pixel (60, 60), radius 40 pixels
    EXPECT_EQ(At(100, 60), kBlack);
    EXPECT_EQ(At(60, 100), kBlack);
    EXPECT_EQ(At(60, 20), kBlack);
    EXPECT_EQ(At(60, 60), kRed);
    EXPECT_EQ(At(60, 104), kWhite);
    EXPECT_EQ(surface.CurrentX(), 0);
}

TEST_F(PlotFixture, ThinLinesShowTheirStyleWideLinesAreSolid) {
    auto gaps = [&](int row) {
        int n = 0;
        for (int px = 10; px <= 110; ++px)
            n += At(px, row) == kWhite;
        return n;
    };
    surface.setDrawStyle(DrawStyle::Dash);
    surface.Line(0, 8, 10, 8); // row 30
    EXPECT_GT(gaps(30), 10);
    surface.setDrawWidth(2);
    surface.Line(0, 2, 10, 2); // row 90
    EXPECT_EQ(gaps(90), 0);
    surface.setDrawStyle(DrawStyle::Transparent);
    surface.Line(0, 5, 10, 5);
    EXPECT_EQ(gaps(60), 101);
}

TEST_F(PlotFixture, TextStartsAtTheCurrentPositionAndMovesItDown) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(12);
    surface.setFont(f);
    surface.setCurrentX(2);
    surface.setCurrentY(8); // pixel (30, 30)
    surface.Print(QStringLiteral("WM"));
    int inkLeft = 999, inkTop = 999, ink = 0;
    for (int py = 0; py < 120; ++py)
        for (int px = 0; px < 120; ++px)
            if (At(px, py) != kWhite) {
                ++ink;
                inkLeft = std::min(inkLeft, px);
                inkTop = std::min(inkTop, py);
            }
    ASSERT_GT(ink, 20);
    // The text's top-left corner is the point: ink begins just right of and
    // below it, never above or left.
    EXPECT_GE(inkLeft, 30);
    EXPECT_LE(inkLeft, 33);
    EXPECT_GE(inkTop, 30);
    EXPECT_LE(inkTop, 36);
    // The next line starts at the left edge, one text height further down.
    EXPECT_EQ(surface.CurrentX(), -1);
    EXPECT_NEAR(surface.CurrentY(), 8 - surface.TextHeight(), 0.1);
    // Without a new line the position moves past the text.
    surface.setCurrentX(2);
    surface.setCurrentY(4);
    surface.Print(QStringLiteral("WM"), false);
    EXPECT_NEAR(surface.CurrentX(), 2 + surface.TextWidth(QStringLiteral("WM")), 0.1);
    EXPECT_EQ(surface.CurrentY(), 4);
}

TEST_F(PlotFixture, RotatedTextRunsUpwardsFromThePointAndLeavesTheFontAndPosition) {
    const QFont before = surface.font();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(12);
    surface.setCurrentX(2);
    surface.setCurrentY(2); // pixel (30, 90)
    surface.PrintRotated(QStringLiteral("WMWM"), f, 90);
    int left = 999, right = -1, top = 999, bottom = -1;
    for (int py = 0; py < 120; ++py)
        for (int px = 0; px < 120; ++px)
            if (At(px, py) != kWhite) {
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
    ASSERT_GE(right, 0);
    // Turned a quarter counter-clockwise: the text runs up from the point,
    // its glyphs standing to the right of it, taller than wide.
    EXPECT_GE(left, 30);
    EXPECT_LE(left, 36);
    EXPECT_LE(bottom, 90);
    EXPECT_GE(bottom, 84);
    EXPECT_GT(bottom - top, 2 * (right - left));
    EXPECT_EQ(surface.CurrentX(), 2);
    EXPECT_EQ(surface.CurrentY(), 2);
    EXPECT_EQ(surface.font(), before);
}

TEST_F(PlotFixture, BadScalesAndCoordinatesAreRefusedAndChangeNothing) {
    EXPECT_THROW(surface.Scale(3, 0, 3, 10), MathError);
    EXPECT_THROW(surface.Scale(0, NAN, 10, 0), MathError);
    EXPECT_EQ(surface.ScaleLeft(), -1);
    EXPECT_EQ(surface.ScaleWidth(), 12);
    EXPECT_EQ(surface.ScaleHeight(), -12);
    EXPECT_THROW(surface.Line(0, 0, INFINITY, 1), MathError);
    EXPECT_THROW(surface.PSet(NAN, 1), MathError);
    // Finite but far away: clipped, and the part inside is still drawn.
    surface.Line(-1e12, 5, 1e12, 5);
    EXPECT_EQ(At(60, 60), kBlack);
    EXPECT_EQ(At(0, 60), kBlack);
}

// A corner so far off the picture that its pixel would overflow (1e308 at 10
// pixels a unit): the figure is cut where it leaves the picture, in the
// direction it runs, and the part inside is drawn as a nearer corner draws it.
TEST_F(PlotFixture, FiguresReachingPastEveryPixelAreCutWhereTheyLeave) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        QPoint inked, blank; // pixels
    };
    const Case lines[] = {
        {"to the right", 5, 5, 1e308, 5, {119, 60}, {0, 60}},
        {"to the left", 5, 5, -1e308, 5, {0, 60}, {119, 60}},
        {"upwards", 5, 5, 5, 1e308, {60, 0}, {60, 119}},
        {"downwards", 5, 5, 5, -1e308, {60, 119}, {60, 0}},
        {"from both sides", -1e308, 5, 1e308, 5, {0, 60}, {60, 10}},
        {"a slope", 5, 5, 1e308, 1e308, {90, 30}, {60, 30}},
    };
    for (const Case& c : lines) {
        surface.Cls();
        surface.Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(At(c.inked.x(), c.inked.y()), kBlack) << c.what;
        EXPECT_EQ(At(c.blank.x(), c.blank.y()), kWhite) << c.what;
        EXPECT_EQ(surface.CurrentX(), c.x2) << c.what;
    }
    surface.Cls();
    surface.Line(1e308, 5, 1e308, 6);
    EXPECT_EQ(test::InkedPixels(surface.image()), 0) << "all of it past the picture";

    // A wedge from (5, 5) opening upwards between two corners at 1e308.
    surface.Cls();
    surface.setFillStyle(FillStyle::Solid);
    surface.setFillColor(QColor(kRed));
    const QPointF wedge[] = {{5, 5}, {1e308, 1e308}, {-1e308, 1e308}};
    surface.Polygon(wedge, 3);
    EXPECT_EQ(At(60, 30), kRed);   // (5, 8)
    EXPECT_EQ(At(40, 20), kRed);   // (3, 9)
    EXPECT_EQ(At(60, 90), kWhite); // (5, 2), below the apex
    EXPECT_EQ(At(20, 40), kWhite); // (1, 7), outside the wedge
}

// Every drawing call, given a coordinate or size that is not finite, throws
// MathError before it draws anything; given a finite one whose pixel lies
// beyond a double (1e308 at 10 pixels a unit), it cuts it away, except a
// circle's radius, which is a size. Under the sanitizers nothing that is not
// finite becomes an int on the way.
TEST_F(PlotFixture, EveryCallRefusesWhatIsNotFiniteAndCutsWhatLiesBeyondADouble) {
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(kRed);
    const QString text = QStringLiteral("Text");
    auto at = [this](double x, double y) {
        surface.setCurrentX(x);
        surface.setCurrentY(y);
    };
    struct Call {
        const char* what;
        std::function<void(double)> draw;
        bool sizeOfFigure = false; // 1e308 as a size overflows its pixels
    };
    const Call calls[] = {
        {"PSet", [&](double v) { surface.PSet(v, 5); }},
        {"PSet, wide",
         [&](double v) {
             surface.setDrawWidth(3);
             surface.PSet(5, v);
         }},
        {"Line", [&](double v) { surface.Line(5, 5, v, 5); }},
        {"Line, wide",
         [&](double v) {
             surface.setDrawWidth(3);
             surface.Line(v, 5, 5, v);
         }},
        {"LineTo",
         [&](double v) {
             at(5, 5);
             surface.LineTo(v, v);
         }},
        {"Box", [&](double v) { surface.Box(5, 5, v, v); }},
        {"Box, filled",
         [&](double v) {
             surface.setFillStyle(FillStyle::Solid);
             surface.Box(v, 5, 5, v);
         }},
        {"FilledBox", [&](double v) { surface.FilledBox(5, v, v, 5); }},
        {"Circle, centre", [&](double v) { surface.Circle(v, 5, 1); }},
        {"Circle, radius", [&](double v) { surface.Circle(5, 5, v); }, true},
        {"Polygon",
         [&](double v) {
             const QPointF corners[] = {{5, 5}, {v, 5}, {5, 8}};
             surface.Polygon(corners, 3);
         }},
        {"Print",
         [&](double v) {
             at(v, 5);
             surface.Print(text);
         }},
        {"Print, no new line",
         [&](double v) {
             at(5, v);
             surface.Print(text, false);
         }},
        {"PrintInside",
         [&](double v) {
             at(v, v);
             surface.PrintInside(text);
         }},
        {"PrintInView",
         [&](double v) {
             at(v, 5);
             surface.PrintInView(text);
         }},
        {"PrintFitted",
         [&](double v) {
             at(5, v);
             surface.PrintFitted(text);
         }},
        {"PrintFitted, right edge",
         [&](double v) {
             at(5, 5);
             surface.PrintFitted(text, v);
         }},
        {"PrintRotated",
         [&](double v) {
             at(v, 5);
             surface.PrintRotated(text, surface.font(), 90);
         }},
        {"PaintPicture, corner", [&](double v) { surface.PaintPicture(tile, v, 5, 2, 2); }},
        {"PaintPicture, size", [&](double v) { surface.PaintPicture(tile, 5, 5, v, -v); }},
    };
    for (const Call& c : calls) {
        for (double v : {double(NAN), double(INFINITY), -double(INFINITY)}) {
            surface.Cls();
            EXPECT_THROW(c.draw(v), MathError) << c.what << " " << v;
            EXPECT_EQ(test::InkedPixels(surface.image()), 0) << c.what << " " << v;
            surface.setDrawWidth(1);
            surface.setFillStyle(FillStyle::Transparent);
        }
        for (double v : {1e308, -1e308}) {
            surface.Cls();
            if (c.sizeOfFigure) {
                EXPECT_THROW(c.draw(v), MathError) << c.what << " " << v;
            } else {
                EXPECT_NO_THROW(c.draw(v)) << c.what << " " << v;
            }
            surface.setDrawWidth(1);
            surface.setFillStyle(FillStyle::Transparent);
        }
    }

    // A scale so small that its pixels lie beyond a double is refused, the
    // old one kept.
    EXPECT_THROW(surface.Scale(0, 1e-320, 1e-320, 0), MathError);
    EXPECT_EQ(surface.ScaleWidth(), 12);
    EXPECT_EQ(surface.ScaleHeight(), -12);
    // One that maps at this size but not at twice it: there every call is
    // refused, until a scale that maps is set.
    surface.Scale(0, 1e-306, 1e-306, 0);
    surface.resize(240, 240);
    for (const Call& c : calls) {
        surface.Cls();
        EXPECT_THROW(c.draw(0), MathError) << c.what << " at twice the size";
        EXPECT_EQ(test::InkedPixels(surface.image()), 0) << c.what;
        surface.setDrawWidth(1);
        surface.setFillStyle(FillStyle::Transparent);
    }
    surface.Scale(-1, 11, 11, -1);
    surface.Line(0, 5, 10, 5);
    EXPECT_GT(test::InkedPixels(surface.image()), 100);
}

TEST(DrawingSurface, PixelScaleFollowsTheSizeAndSettersKeepTheRest) {
    DrawingSurface s;
    s.resize(200, 100);
    EXPECT_EQ(s.ScaleWidth(), 200);
    EXPECT_EQ(s.ScaleHeight(), 100);
    s.setScaleHeight(-50);
    s.setScaleTop(25); // y from 25 at the top to -25 at the bottom
    EXPECT_EQ(s.ScaleWidth(), 200);
    EXPECT_EQ(s.ToPixels(0, 0), QPointF(0, 50));
    EXPECT_EQ(s.ScaleX(10), 10);
    EXPECT_EQ(s.ScaleY(10), -20);
    s.ScalePixels();
    EXPECT_EQ(s.ToPixels(3, 4), QPointF(3, 4));
}

TEST(DrawingSurface, BackingImageSurvivesCoveringAndResizing) {
    QWidget window;
    window.resize(300, 200);
    auto* s = new DrawingSurface(&window);
    s->setObjectName(QStringLiteral("Picture1"));
    s->setGeometry(0, 0, 100, 80);
    s->Scale(0, 0, 100, 80);
    s->FilledBox(10, 10, 30, 30, QColor(kRed));
    window.show();
    int resized = 0;
    QObject::connect(s, &DrawingSurface::Resized, [&] { ++resized; });
    // What the widget shows comes from the image.
    EXPECT_EQ(s->grab().toImage().pixel(20, 20), kRed);

    s->resize(200, 160);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(s->image().size(), QSize(200, 160));
    EXPECT_EQ(s->image().pixel(20, 20), kRed); // kept where it was
    EXPECT_EQ(s->image().pixel(150, 120), kWhite);
    // The user scale stays as set and now stretches over the new size.
    EXPECT_EQ(s->ToPixels(100, 80), QPointF(200, 160));
    // Sizes that pass before the picture is read or drawn on again carry
    // it all the same, under what is drawn next.
    s->resize(150, 120);
    s->resize(220, 170);
    s->FilledBox(60, 10, 70, 20, QColor(kRed));
    EXPECT_EQ(s->image().pixel(20, 20), kRed);
    EXPECT_EQ(s->image().pixel(143, 32), kRed);
    EXPECT_EQ(s->image().pixel(100, 120), kWhite);
    s->resize(200, 160);
    // A covering window does not touch the picture.
    QWidget cover(&window);
    cover.setGeometry(0, 0, 300, 200);
    cover.show();
    cover.hide();
    EXPECT_EQ(s->grab().toImage().pixel(20, 20), kRed);
    // Changing the background erases the drawing.
    s->setBackColor(QColor(0, 0, 0));
    EXPECT_EQ(s->image().pixel(20, 20), kBlack);
}

TEST(DrawingSurface, MouseEventsComeInUserCoordinates) {
    DrawingSurface s;
    s.resize(120, 120);
    s.Scale(-1, 11, 11, -1);
    struct Event {
        int buttons;
        Qt::KeyboardModifiers shift;
        double x, y;
    };
    std::vector<Event> down, move, up;
    QObject::connect(&s, &DrawingSurface::MouseDown,
                     [&](Qt::MouseButton b, Qt::KeyboardModifiers m, double x, double y) {
                         down.push_back({int(b), m, x, y});
                     });
    QObject::connect(&s, &DrawingSurface::MouseMove,
                     [&](Qt::MouseButtons b, Qt::KeyboardModifiers m, double x, double y) {
                         move.push_back({int(b), m, x, y});
                     });
    QObject::connect(&s, &DrawingSurface::MouseUp,
                     [&](Qt::MouseButton b, Qt::KeyboardModifiers m, double x, double y) {
                         up.push_back({int(b), m, x, y});
                     });
    auto send = [&](QEvent::Type t, QPointF at, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(t, at, s.mapToGlobal(at), b, held, Qt::ShiftModifier);
        QApplication::sendEvent(&s, &e);
    };
    send(QEvent::MouseButtonPress, {60, 60}, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, {110, 10}, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, {10, 110}, Qt::RightButton, Qt::NoButton);
    int doubles = 0;
    QObject::connect(&s, &DrawingSurface::DblClick, [&] { ++doubles; });
    send(QEvent::MouseButtonDblClick, {60, 60}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(doubles, 1);
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(move.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(down[0].buttons, int(Qt::RightButton));
    EXPECT_EQ(down[0].shift, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(down[0].x, 5);
    EXPECT_DOUBLE_EQ(down[0].y, 5);
    EXPECT_EQ(move[0].buttons, int(Qt::RightButton));
    EXPECT_DOUBLE_EQ(move[0].x, 10);
    EXPECT_DOUBLE_EQ(move[0].y, 10);
    EXPECT_DOUBLE_EQ(up[0].x, 0);
    EXPECT_DOUBLE_EQ(up[0].y, 0);
}

TEST_F(PlotFixture, DrawnTextsKeepTheirBoxesUntilCoveredOrCleared) {
    surface.setFontName(QStringLiteral("Courier New"));
    surface.setFontSize(12);
    surface.setCurrentX(2);
    surface.setCurrentY(8); // pixel (30, 30)
    surface.Print(QStringLiteral("WM"));
    surface.Print(QStringLiteral("   ")); // nothing to see, nothing kept
    surface.setCurrentX(7);
    surface.setCurrentY(2); // pixel (90, 90)
    surface.PrintRotated(QStringLiteral("WMWM"), surface.font(), 90);
    const auto& texts = surface.drawnTexts();
    ASSERT_EQ(texts.size(), 2u);
    // The box is where the ink is.
    QRect ink;
    for (int py = 0; py < 60; ++py)
        for (int px = 0; px < 80; ++px)
            if (At(px, py) != kWhite) ink |= QRect(px, py, 1, 1);
    EXPECT_EQ(texts[0].text, QStringLiteral("WM"));
    EXPECT_NEAR(texts[0].box.left(), ink.left(), 1);
    EXPECT_NEAR(texts[0].box.top(), ink.top(), 1);
    EXPECT_NEAR(texts[0].box.right(), ink.right() + 1, 1);
    EXPECT_NEAR(texts[0].box.bottom(), ink.bottom() + 1, 1);
    // A Windows name draws in the carried face.
    EXPECT_EQ(texts[0].family, QStringLiteral("DejaVu Sans Mono"));
    // The turned text stands upright above its point.
    EXPECT_GT(texts[1].box.height(), 2 * texts[1].box.width());
    EXPECT_NEAR(texts[1].box.bottom(), 90, 2);
    // Rubbed out in the background colour, or filled over: gone.
    surface.setForeColor(surface.BackColor());
    surface.setCurrentX(2);
    surface.setCurrentY(8);
    surface.Print(QStringLiteral("WM"));
    ASSERT_EQ(texts.size(), 1u);
    surface.setForeColor(Qt::black);
    surface.FilledBox(5, 0, 10, 8, Qt::white); // pixels (70, 30) to (130, 110)
    EXPECT_TRUE(texts.empty());
    surface.Print(QStringLiteral("again"));
    surface.Cls();
    EXPECT_TRUE(surface.drawnTexts().empty());
}

TEST(DrawingSurface, LinesAndPointsAllocateNothingPerCall) {
    QWidget window;
    auto* s = new DrawingSurface(&window);
    s->setGeometry(0, 0, 400, 300);
    window.show();
    s->Scale(-1, 1, 1, -1);
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255)};
    auto draw = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const double t = i * 0.001;
            const QColor& c = colours[i % 3];
            s->PSet(std::cos(t), std::sin(t), c);
            s->Line(0, 0, std::cos(t), std::sin(t), c);
            s->LineTo(0.5, -0.5);
            s->PSet(0.1, 0.1);
        }
    };
    draw(10); // the first calls may build pens and the paint request
    g_allocations = 0;
    g_countAllocations = true;
    draw(2000);
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0);
}

// A stored RGB value (red in the low byte) must not pass for a QColor, which
// would read it as 0xAARRGGBB.
template <class S> constexpr bool TakesStoredRgb = requires(S& s) {
    s.PSet(0.0, 0.0, Rgb(255, 0, 0));
}
|| requires(S& s) { s.Line(0.0, 0.0, 1.0, 1.0, 0xFF); }
|| requires(S& s) { s.setForeColor(0); };
template <class S> constexpr bool TakesQtColour = requires(S& s) { s.PSet(0.0, 0.0, Qt::red); };
static_assert(!TakesStoredRgb<DrawingSurface>);
static_assert(TakesQtColour<DrawingSurface>);

TEST(Colors, StoredValuesAndTheSixteenColourPalette) {
    EXPECT_EQ(ColorFromRgb(Rgb(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(RgbFromColor(QColor(200, 100, 50)), Rgb(200, 100, 50));
    const struct {
        int n;
        QColor c;
    } palette[] = {{0, {0, 0, 0}},   {1, {0, 0, 128}},  {4, {128, 0, 0}},     {7, {192, 192, 192}},
                   {9, {0, 0, 255}}, {12, {255, 0, 0}}, {15, {255, 255, 255}}};
    for (const auto& p : palette)
        EXPECT_EQ(QBColor(p.n), p.c) << p.n;
}

TEST(DrawingSurface, SamplePlotScreenshot) {
    DrawingSurface s;
    s.setObjectName(QStringLiteral("Picturespot"));
    s.resize(400, 300);
    s.Scale(-190, 144, 190, -124);
    s.setDrawWidth(2);
    s.Line(-175, -90, -175, 100);
    s.setDrawWidth(1);
    s.setCurrentX(-185);
    s.setCurrentY(-93);
    s.Print(QStringLiteral("0.380"));
    s.Circle(170, -100, 12);
    for (int i = 0; i < 2000; ++i) {
        const double r = std::sqrt(i / 2000.0) * 80, a = i * 2.39996;
        s.PSet(r * std::cos(a) + 0.002 * r * r, r * std::sin(a),
               i % 2 ? QColor(0, 0, 255) : QColor(0, 160, 0));
    }
    s.setFillStyle(FillStyle::Solid);
    s.setFillColor(QColor(255, 200, 0));
    const QPointF tri[] = {{100, 100}, {160, 100}, {130, 140}};
    s.Polygon(tri, 3);
    test::SaveScreenshot(&s, QStringLiteral("DrawingSurface"));
    EXPECT_EQ(s.Point(-175, 0), QColor(kBlack)); // the scale bar
    EXPECT_EQ(s.Point(130, 115), QColor(255, 200, 0));
}

} // namespace
} // namespace voran
