#include "glassmaps/glass_diagram.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "common/number_text.h"

namespace voran {
namespace {

constexpr int kSchott = 0, kHoya = 3, kChengdu = 5; // rows of the Nd-vd table

const GlassPoint* Named(const CatalogPoints& c, const std::string& name) {
    for (const GlassPoint& p : c.points)
        if (p.name == name) return &p;
    return nullptr;
}

// The catalog's own figures: N-BK7 nd 1.5168, vd 64.17; a fluorite crown far
// from it; and the points carry the rounded values the read-out compares.
TEST(GlassDiagram, NdVdPointsAreTheCatalogsFigures) {
    const CatalogPoints schott = ComputeCatalogPoints(DiagramKind::NdVd, kSchott, {});
    const GlassPoint* bk7 = Named(schott, "N-BK7");
    ASSERT_NE(bk7, nullptr);
    EXPECT_NEAR(bk7->y, 1.5168, 2e-4);
    EXPECT_NEAR(bk7->x, 64.17, 0.02);
    EXPECT_EQ(bk7->pickX, static_cast<float>(RoundDecimals(bk7->x, 2)));
    EXPECT_EQ(bk7->pickY, static_cast<float>(RoundDecimals(bk7->y, 3)));
    // P F,e as the maker's data sheet gives it: 0.4537.
    const CatalogPoints pfe = ComputeCatalogPoints(DiagramKind::PFe, kSchott, {});
    const GlassPoint* p = Named(pfe, "N-BK7");
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->y, 0.4537, 2e-4);
    EXPECT_EQ(p->pickY, p->y) << "P is compared unrounded";
}

// A glass without data has no point and is never found; the rest are there.
TEST(GlassDiagram, AGlassWithoutDataIsSkipped) {
    const CatalogPoints chengdu = ComputeCatalogPoints(DiagramKind::NdVd, kChengdu, {});
    EXPECT_EQ(Named(chengdu, "H-ZLAF75"), nullptr);
    EXPECT_GT(chengdu.points.size(), 130u);
    EXPECT_TRUE(std::is_sorted(
        chengdu.points.begin(), chengdu.points.end(),
        [](const GlassPoint& a, const GlassPoint& b) { return a.position < b.position; }));
}

// The ambient conditions move the SCHOTT points; HOYA has no temperature model.
TEST(GlassDiagram, ConditionsMoveOnlyTheCorrectedCatalogs) {
    const GlassConditions hot{40, 1};
    const GlassPoint a = *Named(ComputeCatalogPoints(DiagramKind::NdVd, kSchott, {}), "N-BK7");
    const GlassPoint b = *Named(ComputeCatalogPoints(DiagramKind::NdVd, kSchott, hot), "N-BK7");
    EXPECT_NE(a.y, b.y);
    const CatalogPoints hoya = ComputeCatalogPoints(DiagramKind::NdVd, kHoya, {});
    const CatalogPoints hoyaHot = ComputeCatalogPoints(DiagramKind::NdVd, kHoya, hot);
    ASSERT_EQ(hoya.points.size(), hoyaHot.points.size());
    for (std::size_t i = 0; i < hoya.points.size(); ++i)
        EXPECT_EQ(hoya.points[i].y, hoyaHot.points[i].y);
}

TEST(GlassDiagram, ReadOutFindsTheGlassUnderTheCursor) {
    const DiagramView full = FullView(DiagramKind::NdVd);
    std::vector<CatalogPoints> drawn{ComputeCatalogPoints(DiagramKind::NdVd, kSchott, {})};
    // BK7 and N-BK7 share constants: the lower position wins.
    auto hit = PickGlass(DiagramKind::NdVd, drawn, full, 64.17, 1.517);
    ASSERT_TRUE(hit);
    EXPECT_EQ(HitText(DiagramKind::NdVd, *hit), "Schott: BK7");
    // With HOYA drawn too its crown at the same place is named: the later catalog wins.
    drawn.push_back(ComputeCatalogPoints(DiagramKind::NdVd, kHoya, {}));
    hit = PickGlass(DiagramKind::NdVd, drawn, full, 64.17, 1.517);
    ASSERT_TRUE(hit);
    EXPECT_EQ(HitText(DiagramKind::NdVd, *hit).rfind("Hoya: ", 0), 0u);
    // Far from every glass: nothing.
    EXPECT_FALSE(PickGlass(DiagramKind::NdVd, drawn, full, 99.0, 2.04));
}

// The pick box is strict, about the rounded values, 0.15 vd by 0.001 nd
// (0.0001 P for the P F,e diagram).
TEST(GlassDiagram, PickBoxEdgesAreNoHit) {
    GlassPoint p;
    p.position = 1;
    p.name = "G";
    p.x = 64.1749f;
    p.y = 1.51749f;
    p.pickX = 64.17f;
    p.pickY = 1.517f;
    const std::vector<CatalogPoints> one{{0, {p}}};
    struct Case {
        DiagramKind kind;
        double dx, dy;
        bool hit;
    };
    const double X = p.pickX, Y = p.pickY;
    for (const Case& c :
         {Case{DiagramKind::NdVd, 0.15, 0, false}, Case{DiagramKind::NdVd, -0.15, 0, false},
          Case{DiagramKind::NdVd, 0.1499, 0, true}, Case{DiagramKind::NdVd, 0, 0.001, false},
          Case{DiagramKind::NdVd, 0, -0.00099, true}, Case{DiagramKind::PFe, 0, 0.0001, false},
          Case{DiagramKind::PFe, 0, 0.000099, true},
          Case{DiagramKind::NdVd, 0.0049, 0.00049, true}}) {
        const bool found = PickGlass(c.kind, one, {}, X + c.dx, Y + c.dy).has_value();
        EXPECT_EQ(found, c.hit) << c.dx << " " << c.dy;
    }
    // About the rounded vd, not the drawn one: 0.146 from the drawn point is
    // 0.1509 from the rounded value, and no hit.
    EXPECT_FALSE(PickGlass(DiagramKind::NdVd, one, {}, static_cast<double>(p.x) + 0.146, Y));
}

// The wavelengths of the P-P lists' first rows.
std::array<float, 4> FirstRowWavelengths() {
    std::array<float, 4> w{};
    for (std::size_t i = 0; i < 4; ++i) {
        const TypedWavelength t = ReadWavelength(PvsPWavelengthTexts()[kPvsPDefaultRows[i]]);
        EXPECT_TRUE(t.error.empty()) << i;
        w[i] = t.micrometres;
    }
    return w;
}

// The extremes of the drawn points: x min, x max, y min, y max.
std::array<float, 4> Extremes(const std::vector<CatalogPoints>& drawn) {
    std::array<float, 4> e{1e8f, -1e8f, 1e8f, -1e8f};
    for (const CatalogPoints& c : drawn)
        for (const GlassPoint& p : c.points)
            e = {std::min(e[0], p.x), std::max(e[1], p.x), std::min(e[2], p.y),
                 std::max(e[3], p.y)};
    return e;
}

// The P-P point of N-BK7 at the first rows: (n(0.4358) - n(0.546)) and
// (n(0.546) - n(0.6562)) over nF - nC, and ve.
TEST(GlassDiagram, PvsPDefaultsForNBK7) {
    const std::array<float, 4> w = FirstRowWavelengths();
    EXPECT_EQ(w, (std::array<float, 4>{0.4358f, 0.546f, 0.546f, 0.6562f}));
    const CatalogPoints schott = ComputeCatalogPoints(DiagramKind::PvsP, 0, {}, w);
    const GlassPoint* p = Named(schott, "N-BK7");
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->y, 0.988603, 2e-6);
    EXPECT_NEAR(p->x, 0.546438, 2e-6);
    EXPECT_EQ(FixedText(p->ve, 2), "64.40");
}

// Each positive extreme moves out by 0.5 % of its own value: Schott at the
// first rows spans x 0.516920 to 0.548705 and is framed from 0.514335 to
// 0.551449, so the outermost glasses lie inside the corners.
TEST(GlassDiagram, PvsPFrameMovesPositiveExtremesOutByTheirOwnHalfPercent) {
    const std::vector<CatalogPoints> drawn{
        ComputeCatalogPoints(DiagramKind::PvsP, 0, {}, FirstRowWavelengths())};
    const auto [xmin, xmax, ymin, ymax] = Extremes(drawn);
    ASSERT_GT(ymin, 0);
    const DiagramView v = PvsPFrame(drawn);
    EXPECT_NEAR(v.left, 0.514335, 1e-6);
    EXPECT_NEAR(v.right, 0.551449, 1e-6);
    EXPECT_NEAR(xmin, 0.516920, 1e-6);
    EXPECT_NEAR(xmax, 0.548705, 1e-6);
    EXPECT_DOUBLE_EQ(v.bottom, ymin - 0.005 * ymin);
    EXPECT_DOUBLE_EQ(v.top, ymax + 0.005 * ymax);
}

// Negative coordinates (a pair with the longer wavelength first) stay inside
// the frame, their extremes moved out by 0.5 % of the points' spread.
TEST(GlassDiagram, PvsPFrameHoldsNegativeCoordinates) {
    const std::array<float, 4> w{0.6562f, 0.4861f, 0.546f, 0.6562f};
    std::vector<CatalogPoints> drawn;
    for (int row = 0; row < 7; ++row)
        drawn.push_back(ComputeCatalogPoints(DiagramKind::PvsP, row, {}, w));
    const DiagramView v = PvsPFrame(drawn);
    int count = 0;
    for (const CatalogPoints& c : drawn)
        for (const GlassPoint& p : c.points) {
            ++count;
            EXPECT_LT(p.y, 0) << p.name;
            EXPECT_GT(p.x, v.left);
            EXPECT_LT(p.x, v.right);
            EXPECT_GT(p.y, v.bottom);
            EXPECT_LT(p.y, v.top);
        }
    EXPECT_GT(count, 800);
    const auto [xmin, xmax, ymin, ymax] = Extremes(drawn);
    EXPECT_DOUBLE_EQ(v.top, ymax + 0.005 * (double(ymax) - ymin));
    EXPECT_DOUBLE_EQ(v.bottom, ymin - 0.005 * (double(ymax) - ymin));
    // No point: a plain unit frame.
    EXPECT_EQ(PvsPFrame({}), (DiagramView{0, 1, 1, 0}));
}

TEST(GlassDiagram, PvsPWavelengthsThatCannotBeUsed) {
    // A comma or a word after the number is refused, never read as the
    // number the text begins with.
    for (const char* bad : {"abc", "", " ", "-0.5", "0", "1,5", "0,55", " 0.55 nm?"})
        EXPECT_FALSE(ReadWavelength(bad).error.empty()) << bad;
    EXPECT_EQ(ReadWavelength("0.55").micrometres, 0.55f);
    EXPECT_EQ(ReadWavelength(" 5.5e-1 ").micrometres, 0.55f);
    EXPECT_FALSE(PairError(0.546f, 0.546f).empty());
    EXPECT_TRUE(PairError(0.546f, 0.6562f).empty());
}

// Each click shrinks the view by 0.75 about the point; it stops shrinking
// where single precision would no longer tell its edges apart.
TEST(GlassDiagram, PvsPZoomAccumulatesAndHasAFloor) {
    const DiagramView full{0.5, 1.1, 0.6, 0.9};
    DiagramView v = full;
    for (int i = 0; i < 3; ++i)
        v = PvsPZoom(v, 0.55, 1.0);
    EXPECT_NEAR(v.right - v.left, 0.1 * 0.421875, 1e-8);
    EXPECT_NEAR(v.top - v.bottom, 0.2 * 0.421875, 1e-8);
    EXPECT_NEAR((v.left + v.right) / 2, 0.55, 1e-12);
    for (int i = 0; i < 200; ++i)
        v = PvsPZoom(v, 0.55, 1.0);
    EXPECT_GT(static_cast<float>(v.right), static_cast<float>(v.left));
    EXPECT_GT(static_cast<float>(v.top), static_cast<float>(v.bottom));
    const DiagramView again = PvsPZoom(v, 0.55, 1.0);
    EXPECT_NEAR(again.right - again.left, v.right - v.left, 1e-15) << "no further shrinking";
}

TEST(GlassDiagram, FixedZoomsAreTheirSize) {
    const DiagramView nd = FixedZoom(DiagramKind::NdVd, 60, 1.6);
    EXPECT_EQ(nd, (DiagramView{70, 1.6 + 0.068, 50, 1.6 - 0.068}));
    const DiagramView pfe = FixedZoom(DiagramKind::PFe, 60, 0.46);
    EXPECT_EQ(pfe, (DiagramView{70, 0.46 + 0.0037, 50, 0.46 - 0.0037}));
}

} // namespace
} // namespace voran
