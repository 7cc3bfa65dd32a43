// Labels placed by the drawing font: beside, above, under or centred on
// their point, never across the picture's edge; a mark's label only where
// its mark is; a frame with pixel margins.
#include "platform/plot_labels.h"

#include <gtest/gtest.h>

#include "platform/drawing_surface.h"

namespace voran {
namespace {

class PlotLabels : public ::testing::Test {
protected:
    PlotLabels() {
        p.resize(300, 200);
        p.Scale(0, 10, 100, 0); // y upwards
    }
    // The box of the last text drawn.
    QRectF last() const { return p.drawnTexts().back().box; }
    DrawingSurface p;
};

TEST_F(PlotLabels, StandOnTheirSideOfThePoint) {
    const QPointF at = p.ToPixels(50, 5);
    const struct {
        Qt::Alignment align;
        bool left, right, above, below;
    } cases[] = {
        {Qt::AlignLeft | Qt::AlignTop, false, true, false, true},
        {Qt::AlignRight | Qt::AlignBottom, true, false, true, false},
        {Qt::AlignRight | Qt::AlignVCenter, true, false, false, false},
        {Qt::AlignHCenter | Qt::AlignTop, false, false, false, true},
    };
    for (const auto& c : cases) {
        PrintAligned(p, 50, 5, QStringLiteral("0.125"), c.align);
        const QRectF b = last();
        if (c.left) {
            EXPECT_LE(b.right(), at.x() - kLabelGap + 1) << int(c.align);
        }
        if (c.right) {
            EXPECT_GE(b.left(), at.x() + kLabelGap - 1) << int(c.align);
        }
        if (c.above) {
            EXPECT_LE(b.bottom(), at.y() - kLabelGap + 1) << int(c.align);
        }
        if (c.below) {
            EXPECT_GE(b.top(), at.y() + kLabelGap - 1) << int(c.align);
        }
        if (c.align & Qt::AlignHCenter) {
            EXPECT_NEAR(b.center().x(), at.x(), 2);
        }
        if (c.align & Qt::AlignVCenter) {
            EXPECT_NEAR(b.center().y(), at.y(), 3);
        }
    }
}

TEST_F(PlotLabels, StayInsideThePicture) {
    const QRectF picture(0, 0, 300, 200);
    for (const QPointF at : {QPointF(100, 0), QPointF(0, 10), QPointF(-20, 5), QPointF(50, -3)}) {
        PrintAligned(p, at.x(), at.y(), QStringLiteral("Diffr.L. and more"),
                     Qt::AlignHCenter | Qt::AlignVCenter);
        EXPECT_TRUE(picture.contains(last())) << at.x() << "," << at.y();
    }
}

// A mark's label goes where PrintAligned puts it while the mark's point is
// in the picture, its edges included, and nowhere once the point is beyond.
TEST_F(PlotLabels, AMarkLabelOnlyWhereItsMarkIs) {
    const struct {
        double x, y;
        bool inside;
    } cases[] = {{50, 5, true},  {100, 10, true}, {0, 0, true},     {101, 5, false},
                 {-1, 5, false}, {50, 11, false}, {50, -0.5, false}};
    const Qt::Alignment align = Qt::AlignHCenter | Qt::AlignBottom;
    for (const auto& c : cases) {
        const std::size_t before = p.drawnTexts().size();
        EXPECT_EQ(PrintMarkLabel(p, c.x, c.y, QStringLiteral("Airy radius"), align), c.inside)
            << c.x << "," << c.y;
        ASSERT_EQ(p.drawnTexts().size(), before + (c.inside ? 1 : 0)) << c.x << "," << c.y;
        if (!c.inside) continue;
        const QRectF marked = last();
        PrintAligned(p, c.x, c.y, QStringLiteral("Airy radius"), align);
        EXPECT_EQ(marked, last()) << c.x << "," << c.y;
    }
}

TEST_F(PlotLabels, FrameLeavesItsMarginsInPixels) {
    ScaleInside(p, -1, 2, 1, -2, QMarginsF(40, 20, 10, 30));
    EXPECT_NEAR(p.ToPixels(-1, 2).x(), 40, 1e-9);
    EXPECT_NEAR(p.ToPixels(-1, 2).y(), 20, 1e-9);
    EXPECT_NEAR(p.ToPixels(1, -2).x(), 290, 1e-9);
    EXPECT_NEAR(p.ToPixels(1, -2).y(), 170, 1e-9);
    // Margins larger than the picture shrink in proportion.
    ScaleInside(p, 0, 1, 1, 0, QMarginsF(400, 0, 200, 0));
    EXPECT_NEAR(p.ToPixels(0, 1).x() / (300 - p.ToPixels(1, 0).x()), 2, 0.05);
    EXPECT_GT(p.ToPixels(1, 0).x(), p.ToPixels(0, 1).x());
}

} // namespace
} // namespace voran
