// The facets of a 3-D view painted on a picture: each one the polygon a
// painter fills and outlines at its corners rounded to whole pixels, later
// ones over earlier ones, whatever shortcut the painting takes for thin or
// far-off facets.
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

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

} // namespace
} // namespace voran
