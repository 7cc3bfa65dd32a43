// The facets of a 3-D view painted on a picture: each one the polygon a
// painter fills and outlines at its corners rounded to whole pixels, later
// ones over earlier ones, whatever shortcut the painting takes for thin or
// far-off facets.
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "analysis/diffraction/psf_surface.h"
#include "analysis/gui/facet_painter.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"

namespace voran {
namespace {

// Every facet as its own filled and outlined polygon, one after another.
QImage EachFacetFilledAndOutlined(QSize size, const QColor& back,
                                  const std::vector<ViewFacet>& facets, const FacetLook& look) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(back);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const ViewFacet& f : facets) {
        const QColor own = ColorFromRgb(f.colour);
        p.setPen(QPen(look.outline.value_or(own), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        p.setBrush(look.fill.value_or(own));
        QPoint quad[4];
        for (std::size_t k = 0; k < 4; ++k)
            quad[k] = QPoint(static_cast<int>(std::nearbyint(f.corners[k][0])),
                             static_cast<int>(std::nearbyint(f.corners[k][1])));
        p.drawPolygon(quad, 4);
    }
    return img;
}

TEST(PaintFacets, PaintsEachFacetAsItsFilledAndOutlinedPolygon) {
    // Flat facets a pixel high, as a relief far from its peak gives, steep
    // ones, and some partly or wholly off the picture.
    const QSize size(160, 90);
    std::mt19937 draw(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<ViewFacet> facets;
    for (int k = 0; k < 3000; ++k) {
        const bool flat = k % 4 != 0;
        const double x = -30 + 220 * unit(draw), y = -20 + 130 * unit(draw);
        const double wide = flat ? 24 * unit(draw) : 30 * unit(draw);
        const double high = flat ? 1.4 * unit(draw) : 20 * unit(draw);
        ViewFacet f{k / 50, k % 50, {}, static_cast<std::int32_t>(draw() & 0xffffff)};
        f.corners = {{{x, y},
                      {x + wide, y + high * unit(draw)},
                      {x + wide * unit(draw), y + high},
                      {x + wide * unit(draw) - 3, y + high * unit(draw)}}};
        facets.push_back(f);
    }
    struct LookCase {
        const char* what;
        FacetLook look;
    };
    const QColor white(Qt::white), black(Qt::black);
    auto look = [](std::optional<QColor> outline, std::optional<QColor> fill) {
        FacetLook l;
        l.outline = outline;
        l.fill = fill;
        return l;
    };
    const LookCase looks[] = {
        {"black outlines over white", look(black, white)},
        {"outlines in the facets' colours over the background", look(std::nullopt, black)},
        {"solid in the facets' colours", look(std::nullopt, std::nullopt)},
    };
    for (const LookCase& c : looks) {
        DrawingSurface picture;
        picture.resize(size);
        const QColor back = c.look.fill.value_or(white);
        picture.setBackColor(back);
        PaintFacets(picture, facets, c.look);
        EXPECT_EQ(picture.image(), EachFacetFilledAndOutlined(size, back, facets, c.look))
            << c.what;
    }
}

// A relief of a peak with its rings on a flat base, as the PSF window turns
// it, on a picture at the screen's pixel ratio (these run again at 1.5 and
// 2): painted whole it is the same, bit for bit, as each facet painted on
// its own, though an edge two facets share is drawn by the later one only;
// and each pixel lies within a pixel of the image of the colour the
// painter's own filled polygons and lines give it there.
TEST(PaintFacets, AReliefPaintsAsItsFacetsOneByOne) {
    DiffractionPsfResult psf;
    psf.size = 64;
    psf.intensity.resize(64 * 64);
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            const double r = std::hypot(i - 32.3, j - 31.6) / 3;
            psf.intensity[static_cast<std::size_t>(i * 64 + j)] =
                std::exp(-r * r) + 0.05 * std::pow(std::cos(r), 2) / (1 + r);
        }
    psf.max = static_cast<float>(*std::max_element(psf.intensity.begin(), psf.intensity.end()));
    psf.range = psf.max;
    psf.strehl = 0.8f;
    const QColor white(Qt::white), black(Qt::black);
    for (const bool falseColour : {false, true}) {
        PsfLook look;
        look.falseColour = falseColour;
        const std::vector<PsfViewCell> facets = BuildPsfSurface(psf, look);
        FacetLook paint;
        paint.fill = white;
        if (!falseColour) paint.outline = black;
        paint.refreshRows = paint.refreshAtEnd = false;
        auto picture = [](DrawingSurface& p) {
            p.resize(420, 180);
            const PsfView v = PsfSurfaceStartView(64);
            p.Scale(v.left, v.top, v.right, v.bottom);
            p.setBackColor(Qt::white);
        };
        DrawingSurface whole, oneByOne;
        picture(whole);
        picture(oneByOne);
        PaintFacets(whole, facets, paint);
        for (const PsfViewCell& f : facets)
            PaintFacets(oneByOne, {f}, paint);
        ASSERT_EQ(whole.image(), oneByOne.image()) << falseColour;

        // The painter's own polygons and lines at the same corners.
        const QImage& got = whole.image();
        const double ratio = got.devicePixelRatio();
        QImage want(got.size(), QImage::Format_RGB32);
        want.fill(white);
        QPainter p(&want);
        p.setRenderHint(QPainter::Antialiasing, false);
        const int pen = static_cast<int>(std::nearbyint(ratio));
        auto device = [&](const std::array<double, 2>& c) {
            const double px = std::nearbyint((c[0] - whole.ScaleLeft()) * whole.ScaleX(1));
            const double py = std::nearbyint((c[1] - whole.ScaleTop()) * whole.ScaleY(1));
            return QPoint(static_cast<int>(std::nearbyint((px + 0.5) * ratio - 0.5)),
                          static_cast<int>(std::nearbyint((py + 0.5) * ratio - 0.5)));
        };
        for (const PsfViewCell& f : facets) {
            QPoint quad[4];
            for (std::size_t k = 0; k < 4; ++k)
                quad[k] = device(f.corners[k]);
            const QColor line = paint.outline.value_or(ColorFromRgb(f.colour));
            p.setPen(QPen(line, pen, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
            p.setBrush(white);
            if (pen > 1) {
                p.setPen(Qt::NoPen);
                p.drawPolygon(quad, 4);
                p.setPen(QPen(line, pen, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
                for (int k = 0; k < 4; ++k)
                    p.drawLine(quad[k], quad[(k + 1) % 4]);
            } else {
                p.drawPolygon(quad, 4);
            }
        }
        p.end();
        int far = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                const QRgb c = got.pixel(x, y);
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int u = x + dx, v = y + dy;
                        near = u >= 0 && v >= 0 && u < got.width() && v < got.height() &&
                               want.pixel(u, v) == c;
                    }
                far += !near;
            }
        EXPECT_EQ(far, 0) << "pixels of a colour the painter gives nowhere within a pixel, "
                          << (falseColour ? "false colour" : "grey");
    }
}

} // namespace
} // namespace voran
