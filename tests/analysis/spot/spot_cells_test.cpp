// Several spot diagrams at once: through focus, across the field and per
// wavelength, checked against closed-form optics and against each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "analysis/plot_range.h"
#include "analysis/spot/spot_cells.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/parallel.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

// The multi-spot's five image surfaces: the reference focus first, then
// +d/2, +d, -d/2, -d.
std::vector<double> ThroughFocus(double bfl, double d) {
    return {bfl, bfl + d / 2, bfl + d, bfl - d / 2, bfl - d};
}

// Three wavelengths with a little dispersion in the glasses.
void ThreeColours(Design& d) {
    d.WavelengthCount = 3;
    const float wl[3] = {0.58756f, 0.48613f, 0.65627f};
    for (int k = 1; k <= 3; ++k) {
        d.Wavelength[k] = wl[k - 1];
        d.WavelengthWeight[k] = 1;
        for (int i = 1; i <= d.SurfaceCount; ++i) {
            const double n = d.index(1, i);
            d.setIndex(k, i, std::abs(n) == 1 ? n : n + 0.004 * (k == 2) - 0.002 * (k == 3));
        }
    }
    for (int k = 4; k <= 6; ++k)
        for (int i = 1; i <= d.SurfaceCount; ++i)
            d.setIndex(k, i, 0);
}

// A paraboloid focuses every ray of an axial beam on its focus; moved d
// along the axis, a ray from height h lands d h / (f - h^2 / 4f) off the
// axis, the slope of its path from the mirror to the focus.
TEST(SpotCells, AParaboloidThroughFocusOnAxis) {
    auto d = test::Mirror(-2000, -1, 100);
    const double f = 1000, h = 100;
    for (double step : {0.1, 0.0}) {
        SpotCellsSettings s;
        s.gridDensity = 10;
        s.fields = ThreeRowFields(*d, 0, 0);
        s.wavelengthSlots = {1};
        s.imageDistances = ThroughFocus(d->ReferenceBfl, step);
        const SpotCellsResult r = ComputeSpotCells(*d, s);
        ASSERT_EQ(r.fieldsTraced, 3);
        EXPECT_FALSE(r.uncentred) << "a centred design on the meridian: the half pupil";
        EXPECT_EQ(r.imageHeight(2), 0);
        // Grid point 1 is the top of the pupil, (0, h).
        const double expected = step * h / (f - h * h / (4 * f));
        for (int plane : {2, 4}) {
            const Landing rim = r.cell(0, 0, plane)[1];
            EXPECT_NEAR(std::fabs(rim.y), expected, 1e-9) << "step " << step << " plane " << plane;
            EXPECT_NEAR(rim.x, 0, 1e-12);
        }
        if (step == 0.1) {
            EXPECT_NEAR(std::fabs(r.cell(0, 0, 2)[1].y), 0.010025, 5e-7);
        }
        double largest = 0;
        for (const Landing& l : r.cell(0, 0, 0))
            largest = std::max({largest, std::fabs(l.x), std::fabs(l.y)});
        EXPECT_TRUE(IsPointImage(largest)) << "the middle column is a point: " << largest;
    }
}

TEST(SpotCells, NoDefocusGivesFiveEqualColumns) {
    auto d = test::CookeTriplet();
    ThreeColours(*d);
    SpotCellsSettings s;
    s.fields = ThreeRowFields(*d, 10, 0);
    s.wavelengthSlots = {1, 2, 3};
    s.imageDistances = ThroughFocus(d->ReferenceBfl, 0);
    const SpotCellsResult r = ComputeSpotCells(*d, s);
    for (int field = 0; field < 3; ++field)
        for (int slot = 0; slot < 3; ++slot)
            for (int plane = 1; plane < 5; ++plane) {
                const auto a = r.cell(field, slot, 0), b = r.cell(field, slot, plane);
                ASSERT_TRUE(
                    std::equal(a.begin(), a.end(), b.begin(),
                               [](Landing p, Landing q) { return p.x == q.x && p.y == q.y; }))
                    << field << " " << slot << " " << plane;
            }
    // The full-field reference rises at 10 degrees: about 50 tan 10 mm.
    EXPECT_NEAR(r.imageHeight(2), 50 * std::tan(10 * kRadiansPerDegree), 0.5);
    EXPECT_GT(r.imageHeight(1), 0);
}

// A centred design's field is symmetric in x: the spots at (+F, y) are the
// mirror images of those at (-F, y), ray for mirrored ray; with no field
// all nine spots are the on-axis one.
TEST(SpotCells, TotalFieldOfACentredDesign) {
    auto d = test::CookeTriplet();
    ThreeColours(*d);
    SpotCellsSettings s;
    s.wholePupil = true;
    s.wavelengthSlots = {1, 3};
    s.imageDistances = {d->ReferenceBfl};
    s.fields = TotalFieldPoints(*d, 7, -3);
    const SpotCellsResult r = ComputeSpotCells(*d, s);
    ASSERT_TRUE(r.uncentred);
    const int half = (r.raysPerCell - 1) / 2; // point i + half mirrors point i
    auto mirror = [&](int i) { return i == 0 ? 0 : i <= half ? i + half : i - half; };
    for (auto [left, right] : {std::pair{0, 2}, std::pair{6, 8}, std::pair{3, 5}})
        for (int slot = 0; slot < 2; ++slot) {
            const auto a = r.cell(left, slot, 0), b = r.cell(right, slot, 0);
            for (int i = 0; i < r.raysPerCell; ++i) {
                ASSERT_NEAR(a[i].x, -b[mirror(i)].x, 1e-12) << left << " ray " << i;
                ASSERT_NEAR(a[i].y, b[mirror(i)].y, 1e-12) << left << " ray " << i;
            }
        }
    EXPECT_NEAR(r.references[0].x, -r.references[2].x, 1e-12);
    EXPECT_GT(r.references[0].y, 5) << "F is the larger angle, 7 degrees, without sign";

    s.fields = TotalFieldPoints(*d, 0, 0);
    const SpotCellsResult axis = ComputeSpotCells(*d, s);
    for (int k = 0; k < 9; ++k) {
        const auto a = axis.cell(4, 1, 0), b = axis.cell(k, 1, 0);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), [](Landing p, Landing q) {
            return p.x == q.x && p.y == q.y;
        })) << k;
    }
}

// A mirror tilted sideways with no X field: the design's own tilt needs the
// whole pupil (a half pupil mirrored would show a symmetric spot), and the
// matrix's full-field spot is the total field's spot at (0, +F).
TEST(SpotCells, ATiltedMirrorIsTracedOverTheWholePupil) {
    auto d = test::Mirror(-2000, 0, 100);
    d->TraceTiltB[1] = 0.02;
    d->UncenteredFlag = 1;
    SpotCellsSettings matrix;
    matrix.fields = ThreeRowFields(*d, 0.5, 0);
    matrix.wavelengthSlots = MatrixSlots(*d);
    matrix.imageDistances = {d->ReferenceBfl};
    const SpotCellsResult m = ComputeSpotCells(*d, matrix);
    EXPECT_TRUE(m.uncentred);
    EXPECT_EQ(d->UncenteredFlag, 1) << "the design's flag is read, never written";

    SpotCellsSettings total = matrix;
    total.wholePupil = true;
    total.fields = TotalFieldPoints(*d, 0.5, 0);
    const SpotCellsResult t = ComputeSpotCells(*d, total);
    ASSERT_EQ(m.raysPerCell, t.raysPerCell);
    const auto a = m.cell(2, 0, 0), b = t.cell(1, 0, 0);
    for (int i = 0; i < m.raysPerCell; ++i) {
        ASSERT_EQ(a[i].x, b[i].x) << i;
        ASSERT_EQ(a[i].y, b[i].y) << i;
    }
    EXPECT_EQ(m.references[2].x, t.references[1].x);
    // The tilt throws the spot sideways, unlike its mirror image.
    double sumX = 0;
    for (const Landing& l : a)
        sumX += l.x;
    EXPECT_GT(std::fabs(sumX), 1e-6);
}

// Field points off the meridian: an X angle, or a finite object's point
// with an x; the whole pupil is traced and the spot lies on the far side.
TEST(SpotCells, FieldPointsOffTheMeridian) {
    auto inf = test::CookeTriplet();
    auto fin = test::CookeTriplet();
    fin->ObjectDistance = 500;
    fin->ObjectHeight = 20;
    for (const Design* d : {inf.get(), fin.get()}) {
        SpotCellsSettings s;
        s.wavelengthSlots = {1};
        s.imageDistances = {d->ReferenceBfl};
        s.fields = TotalFieldPoints(*d, 5, 0);
        const SpotCellsResult r = ComputeSpotCells(*d, s);
        EXPECT_TRUE(r.uncentred);
        // A ray arriving from the left lands on the left; a finite object's
        // point on the left is imaged on the right (the image is inverted).
        const double side = d->ObjectDistance == 0 ? 1 : -1;
        EXPECT_LT(side * r.references[3].x, -1);
        EXPECT_GT(side * r.references[5].x, 1);
        EXPECT_GT(side * r.references[1].y, 1);
        EXPECT_NEAR(r.references[0].x, r.references[3].x, std::fabs(r.references[3].x) * 0.1);
        EXPECT_NEAR(r.references[4].x, 0, 1e-9);
    }
}

TEST(SpotCells, EveryThreadCountGivesTheSerialResult) {
    auto d = test::CookeTriplet();
    ThreeColours(*d);
    SpotCellsSettings s;
    s.gridDensity = 40;
    s.wholePupil = true;
    s.wavelengthSlots = {1, 2, 3};
    s.imageDistances = ThroughFocus(d->ReferenceBfl, 0.2);
    s.fields = TotalFieldPoints(*d, 10, 0);
    const int all = ParallelThreadCount();
    SetParallelThreadCount(1);
    const SpotCellsResult serial = ComputeSpotCells(*d, s);
    SetParallelThreadCount(std::max(all, 4));
    const SpotCellsResult parallel = ComputeSpotCells(*d, s);
    SetParallelThreadCount(all);
    ASSERT_EQ(serial.landings.size(), parallel.landings.size());
    EXPECT_EQ(std::memcmp(serial.landings.data(), parallel.landings.data(),
                          serial.landings.size() * sizeof(Landing)),
              0);
    EXPECT_EQ(serial.vignetted, parallel.vignetted);
    // Three slots on five surfaces at the densest grid: a field holds far
    // more than 32000 landings, in stores that grow.
    EXPECT_GT(serial.landings.size() / 9, 32000u);
}

// A field that cannot be traced ends the computation with the kernel's
// error; the fields before it are complete.
TEST(SpotCells, AFailingFieldKeepsTheFieldsBeforeIt) {
    auto d = test::CookeTriplet();
    for (const auto& [angle, traced] : {std::pair{20.0, 0}, std::pair{60.0, 2}}) {
        SpotCellsSettings s;
        s.wavelengthSlots = {1};
        s.imageDistances = {d->ReferenceBfl};
        s.fields = {SpotField{}, SpotField{0.01}, SpotField{angle * kRadiansPerDegree}};
        if (traced == 0) d->EntranceBeamRadius = 40; // every ray misses
        SpotCellsResult r;
        EXPECT_THROW(ComputeSpotCells(*d, s, r), VoranError) << angle;
        EXPECT_EQ(r.fieldsTraced, traced) << angle;
        d->EntranceBeamRadius = 5;
    }
    SpotCellsSettings none;
    none.fields = ThreeRowFields(*d, 5, 0);
    const SpotCellsResult r = ComputeSpotCells(*d, none);
    EXPECT_TRUE(r.references.empty()) << "no slot: no reference, no image height";
    EXPECT_EQ(r.fieldsTraced, 3);
}

TEST(SpotCells, MatrixColumnsRunFromTheShortestWavelength) {
    const struct {
        std::vector<float> wavelengths;
        std::array<int, 6> columns;
    } cases[] = {
        {{0.6563f, 0.4861f, 0.55f}, {3, 1, 2, 0, 0, 0}},
        {{0.55f}, {1, 0, 0, 0, 0, 0}},
        {{0.55f, 0.4861f, 0.55f}, {3, 1, 3, 0, 0, 0}}, // column 2 stays empty
        {{0.7f, 0.6f, 0.5f, 0.4f, 0.45f, 0.65f}, {6, 4, 3, 1, 2, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatrixColumnOrder(c.wavelengths), c.columns) << c.wavelengths.size();
}

TEST(SpotCells, AiryDiscPerWavelength) {
    auto d = test::CookeTriplet();
    d->FocalRatio = 5;
    for (float wl : {0.4861f, 0.58756f, 0.65627f})
        EXPECT_NEAR(2 * AiryRadiusAt(*d, wl), 2.44 * wl * 5 / 1000, 5e-5) << wl;
    d->ObjectDistance = 500;
    d->ImageNA = 0.1f;
    EXPECT_NEAR(AiryRadiusAt(*d, 0.5), 0.61 * 0.5 / 1000 / 0.1f, 1e-12);
    d->ImageNA = 0;
    EXPECT_THROW(AiryRadiusAt(*d, 0.5), MathError);
}

// A finite object's disc is 1.22 lambda / NA' across, the Airy diameter of
// the lens data; it shrinks as the object recedes, its image nearing the
// focus, to the 2.44 lambda N of an object at infinity, within the 0.4 % by
// which the real marginal ray's sine differs from the paraxial 1 / 2N. The
// disc of an object at infinity stays 2.44 lambda N.
TEST(SpotCells, AiryDiscOfAFiniteObjectIsTheLensDatas) {
    auto d = test::CookeTripletThreeLines();
    ComputeFirstOrder(*d, {}, false).assignTo(*d);
    const double n = d->FocalRatio;
    ASSERT_EQ(n, 5);
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(2 * AiryRadiusAt(*d, d->Wavelength[k]), 2.44 * d->Wavelength[k] * n / 1000,
                    1e-15)
            << k;
    const double lambda = d->Wavelength[1];
    double previous = 1;
    for (double distance : {1000.0, 1e4, 1e5, 1e6}) {
        d->ObjectDistance = distance;
        ComputeFirstOrder(*d, {}, false).assignTo(*d);
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(AiryRadiusAt(*d, d->Wavelength[k]),
                        0.61 * d->Wavelength[k] / 1000 / d->ImageNA, 1e-15)
                << distance << " slot " << k;
        const double diameter = 2 * AiryRadiusAt(*d, lambda);
        EXPECT_EQ(RoundDecimals(diameter, 5), d->AiryDiameter) << distance;
        EXPECT_LT(diameter, previous) << distance;
        previous = diameter;
    }
    EXPECT_NEAR(previous, 2.44 * lambda * n / 1000, 0.005 * 2.44 * lambda * n / 1000);
}

TEST(SpotCells, PlotScaleFollowsTheZoom) {
    const struct {
        double zoom, scale;
    } cases[] = {{1, 0.002}, {2, 0.001}, {-2, 0.001}, {10, 0.0002}, {0.5, 0.004}, {0, 0.002}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SpotPlotScale(c.zoom), c.scale) << c.zoom;
}

} // namespace
} // namespace voran
