// The multi-analysis panes against the analyses they reuse and against the
// optics: the sphere's rim aberration, the paraboloid's point focus, a
// classical Cassegrain's point image, the MTF of clear, obstructed and
// decentred pupils, the field of a mirror with its stop at the centre of
// curvature, and what a failing trace leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "analysis/aberrations/spherical_zones.h"
#include "analysis/diffraction/pupil_function.h"
#include "analysis/layout/layout_engine.h"
#include "analysis/multi/multi_analysis.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/sheet_fixture.h"
#include "test_designs.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/reflector/two_mirror.h"
#include "wizards/schmidt/schmidt_cassegrain.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

// The lines of `pic` of one kind (and one beam for rays).
std::vector<std::size_t> Lines(const LayoutPicture& pic, LayoutLineKind kind, int beam = -2) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < pic.lines.size(); ++k)
        if (pic.lines[k].kind == kind && (beam == -2 || pic.lines[k].beam == beam))
            out.push_back(k);
    return out;
}

// A plano-convex lens, flat side first, whose rear sphere (R 15) reflects
// totally the rays above 15 / n: slot 2 (n = 2) loses its zones from 7.5 mm.
std::unique_ptr<Design> PlanoConvex() {
    auto d = MakeDesign({Srf{0, 10, 20, 1.5}, Srf{-15, 0, 20, 1}});
    d->EntranceBeamRadius = 9;
    d->WavelengthCount = 2;
    d->Wavelength[2] = 0.48613f;
    test::SameIndexInSlots(*d, 2);
    d->setIndex(2, 1, 2.0);
    d->ReferenceBfl = 20;
    return d;
}

// The classical Cassegrain of the two-mirror wizard's worked example,
// committed on the e line.
struct ClassicalCassegrain : test::SheetFixture {
    ClassicalCassegrain() : SheetFixture({.wavelength = 0.54607f}) {
        const TwoMirrorSolution s =
            SolveTwoMirror({3000, 750, 250, 200, 30},
                           {.layout = TwoMirrorLayout::Cassegrain, .lightShields = true});
        committed = !CommitPredesign(sheet, TwoMirrorCommit(s, TwoMirrorForm::Classical));
    }
    bool committed = false;
};

// ---------------------------------------------------------------- spherical aberration

// Mirror R -1000, beam 100: the rim ray crosses the axis R / (2 cos a) - R / 2
// = 2.51891 mm from the paraxial focus (sin a = 0.1); the scale reads m and m / 2.
TEST(MultiSpherical, SphereLabelsItsRimAberration) {
    auto d = test::Mirror(-1000, 0, 100);
    d->WavelengthCount = 3;
    d->Wavelength[2] = 0.48613f;
    d->Wavelength[3] = 0.65627f;
    test::SameIndexInSlots(*d, 3);
    const double bfl = static_cast<float>(d->ReferenceBfl);
    const MultiSphericalPane pane = ComputeMultiSpherical(*d, bfl, {0, 0});
    ASSERT_EQ(pane.curves.size(), 3u) << "every slot in use is drawn";
    EXPECT_TRUE(pane.failure.empty());
    const double cosA = std::sqrt(1 - 0.1 * 0.1);
    EXPECT_NEAR(std::fabs(pane.curves[0].lsa[20]), 1000 / (2 * cosA) - 500, 1e-6);
    EXPECT_EQ(FixedText(pane.halfWidth, 3), "2.519");
    EXPECT_EQ(FixedText(pane.halfWidth / 2, 3), "1.259");
    EXPECT_FALSE(pane.pointImage);
    // The curve is the zone table less the plot's back focal length.
    const ZonalTables z = SphericalAberrationAllWL(*d, bfl, {0, 0});
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(pane.curves[0].lsa[static_cast<std::size_t>(i)],
                  z.slot(1).intercept[static_cast<std::size_t>(i)] - bfl)
            << "zone " << i;
}

TEST(MultiSpherical, ParaboloidDrawsZeroCurvesOverANominalWidth) {
    auto d = test::Mirror(-1000, -1, 100);
    const MultiSphericalPane pane = ComputeMultiSpherical(*d, d->ReferenceBfl, {0, 0});
    ASSERT_FALSE(pane.curves.empty());
    for (const auto& c : pane.curves)
        for (double v : c.lsa)
            EXPECT_LT(std::fabs(v), 1e-9);
    EXPECT_TRUE(pane.pointImage);
    EXPECT_EQ(pane.halfWidth, static_cast<float>(kNominalLongitudinal));
}

// A slot that fails keeps the zones traced before it and is named; the
// others are drawn whole.
TEST(MultiSpherical, AFailingSlotKeepsItsTracedZones) {
    auto d = PlanoConvex();
    EXPECT_THROW(SphericalAberrationAllWL(*d, 20, {0, 0}), VoranError);
    const ZonalTables z = SphericalAberrationEachWL(*d, 20, {0, 0});
    EXPECT_TRUE(z.slot(1).traced);
    EXPECT_EQ(z.slot(1).upperFilled, 20);
    EXPECT_FALSE(z.slot(2).traced);
    // 0.05 j 9 > 7.5 from zone 17 on.
    EXPECT_EQ(z.slot(2).upperFilled, 16);
    EXPECT_FALSE(z.slot(2).failure.empty());

    const MultiSphericalPane pane = ComputeMultiSpherical(*d, 20, {0, 0});
    ASSERT_GE(pane.curves.size(), 2u);
    EXPECT_EQ(pane.curves[0].slot, 1);
    EXPECT_EQ(pane.curves[0].last, 20);
    EXPECT_EQ(pane.curves[1].slot, 2);
    EXPECT_EQ(pane.curves[1].last, 16);
    EXPECT_NE(pane.failure.find("WL 2: "), std::string::npos) << pane.failure;
    EXPECT_EQ(pane.failure.find("WL 1"), std::string::npos) << pane.failure;
}

TEST(MultiSpherical, AFailureBeforeAnySlotLeavesNoCurve) {
    auto plate = MakeDesign({Srf{0, 10, 50, 1.5}, Srf{0, 0, 50, 1}});
    const MultiSphericalPane pane = ComputeMultiSpherical(*plate, 100, {0, 0});
    EXPECT_TRUE(pane.curves.empty() || !pane.failure.empty());
    EXPECT_FALSE(pane.failure.empty());
}

// ---------------------------------------------------------------- layout

TEST(MultiLayout, ParaboloidAxialRaysMeetAtTheReferenceFocus) {
    auto d = test::Mirror(-1000, -1, 100);
    const MultiLayoutPane pane = ComputeMultiLayout(*d, 0, {5775, 3495}, {3495, 3495});
    ASSERT_TRUE(pane.drawn) << pane.note;
    EXPECT_TRUE(pane.note.empty());
    const LayoutGeometry g = BuildGeometry(*d, d->ReferenceBfl);
    const auto axial = Lines(pane.picture, LayoutLineKind::Ray, 0);
    ASSERT_EQ(axial.size(), 3u);
    const double starts[] = {100, 0, -100};
    for (std::size_t k = 0; k < 3; ++k) {
        const LayoutPolyline& line = pane.picture.lines[axial[k]];
        const LayoutPoint* p = pane.picture.linePoints(axial[k]);
        EXPECT_DOUBLE_EQ(p[0].y, starts[k]);
        const LayoutPoint& end = p[line.count - 1];
        EXPECT_NEAR(end.x, g.VertexZ[1], 1e-9) << k;
        EXPECT_NEAR(end.y, 0, 1e-9) << k;
    }
    EXPECT_EQ(Lines(pane.picture, LayoutLineKind::Ray, 1).size(), 3u);
    ASSERT_FALSE(pane.picture.texts.empty());
    EXPECT_EQ(pane.picture.texts.back().text, "  LAYOUT");
    // The caption stands at the top right, clear of the scale bar and its
    // length at the top left.
    const auto bar = Lines(pane.picture, LayoutLineKind::ScaleBar);
    ASSERT_EQ(bar.size(), 1u);
    const LayoutPoint* ends = pane.picture.linePoints(bar[0]);
    const ViewWindow& v = pane.picture.view;
    EXPECT_GT(pane.picture.texts.back().x, ends[1].x + 0.5 * (v.ViewRight - v.ViewLeft));
    for (const LayoutText& t : pane.picture.texts) {
        if (t.text != "  LAYOUT") {
            EXPECT_LT(t.x, pane.picture.texts.back().x) << t.text;
        }
    }
}

// The outlines are the layout window's, in the pane's stretched view; rays
// pass rims and only screens stop them.
TEST(MultiLayout, DrawsTheLayoutWindowsOutlinesAndStopsRaysOnlyAtScreens) {
    ClassicalCassegrain f;
    ASSERT_TRUE(f.committed);
    const Design& d = f.d();
    struct Case {
        PaneShape layout, reference;
        double xf, yf;
    };
    for (const Case& c :
         {Case{{5775, 3495}, {3495, 3495}, 1, 1}, Case{{6000, 2000}, {4000, 2000}, 2, 1},
          Case{{4000, 3000}, {2000, 3000}, 1, 1.5}}) {
        const MultiLayoutPane pane = ComputeMultiLayout(d, 0.3, c.layout, c.reference);
        ASSERT_TRUE(pane.drawn);
        const LayoutGeometry g = BuildGeometry(d, d.ReferenceBfl);
        const ViewWindow full = FullView(g);
        ViewWindow v = full;
        v.ViewLeft *= c.xf;
        v.ViewRight *= c.xf;
        v.ViewTop *= c.yf;
        v.ViewBottom *= c.yf;
        EXPECT_EQ(pane.picture.view, v);
        LayoutPicture own;
        DrawLayout(d, g, v, LayoutSettings{}, own);
        const auto a = Lines(pane.picture, LayoutLineKind::Outline);
        const auto b = Lines(own, LayoutLineKind::Outline);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            ASSERT_EQ(pane.picture.lines[a[k]].count, own.lines[b[k]].count);
            for (std::size_t j = 0; j < own.lines[b[k]].count; ++j) {
                EXPECT_EQ(pane.picture.linePoints(a[k])[j].x, own.linePoints(b[k])[j].x);
                EXPECT_EQ(pane.picture.linePoints(a[k])[j].y, own.linePoints(b[k])[j].y);
            }
        }
    }
    // On axis the centre ray ends at the obstruction screen; the rim rays,
    // just outside the screen, reach the image.
    const MultiLayoutPane pane = ComputeMultiLayout(d, 0, {2, 1}, {1, 1});
    EXPECT_GE(pane.picture.raysStopped, 1);
    EXPECT_EQ(pane.picture.raysFailed, 0);
    // With the primary's rim cut to 100 mm, the window stops the rim rays; the pane does not.
    Design cut = d;
    cut.HalfDiameter[2] = Tagged::number(100);
    LayoutPicture own;
    const LayoutGeometry g = BuildGeometry(cut, cut.ReferenceBfl);
    LayoutSettings window;
    window.raysPerHalfBeam = 1;
    DrawLayout(cut, g, FullView(g), window, own);
    const MultiLayoutPane paneCut = ComputeMultiLayout(cut, 0, {2, 1}, {1, 1});
    EXPECT_GT(own.raysStopped, paneCut.picture.raysStopped);
    EXPECT_EQ(paneCut.picture.raysStopped, pane.picture.raysStopped);
}

// Each lens of the triplet is filled with one light blue line per profile
// point, from the point of its rear face to the same point of its front
// face, under the outlines; the air between the lenses is not, and the
// layout window draws no fill.
TEST(MultiLayout, FillsTheGlassOfEachLensFromFaceToFace) {
    auto d = test::CookeTriplet();
    const MultiLayoutPane pane = ComputeMultiLayout(*d, 10, {2, 1}, {1, 1});
    ASSERT_TRUE(pane.drawn) << pane.note;
    const LayoutPicture& pic = pane.picture;
    const auto outlines = Lines(pic, LayoutLineKind::Outline);
    ASSERT_EQ(outlines.size(), 6u);
    const auto fillsOf = [](const LayoutPicture& p) {
        std::vector<std::size_t> fills;
        for (std::size_t k = 0; k < p.lines.size(); ++k)
            if (p.lines[k].rgb == Rgb(200, 240, 255)) fills.push_back(k);
        return fills;
    };
    const auto fills = fillsOf(pic);
    constexpr std::size_t kPoints = 201;
    ASSERT_EQ(fills.size(), 3 * kPoints) << "lenses of faces 1-2, 3-4, 5-6; none across the air";
    for (std::size_t j = 0; j < fills.size(); ++j) {
        const std::size_t lens = j / kPoints, p = j % kPoints;
        const LayoutPoint* front = pic.linePoints(outlines[2 * lens]);
        const LayoutPoint* rear = pic.linePoints(outlines[2 * lens + 1]);
        ASSERT_EQ(pic.lines[fills[j]].count, 2u);
        const LayoutPoint* f = pic.linePoints(fills[j]);
        EXPECT_EQ(f[0].x, rear[p].x) << j;
        EXPECT_EQ(f[0].y, rear[p].y) << j;
        EXPECT_EQ(f[1].x, front[p].x) << j;
        EXPECT_EQ(f[1].y, front[p].y) << j;
    }
    EXPECT_LT(fills.back(), outlines.front()) << "the outlines are drawn over the fill";

    const LayoutGeometry g = BuildGeometry(*d, d->ReferenceBfl);
    LayoutPicture own;
    DrawLayout(*d, g, FullView(g), LayoutSettings{}, own);
    EXPECT_TRUE(fillsOf(own).empty());
}

// A half-diameter of a few micrometres is still a 201-point profile.
TEST(MultiLayout, TinyHalfDiameterIsAWholeProfile) {
    auto d = MakeDesign({Srf{50, 5, 10, 1.5}, Srf{-50, 40, 0.004, 1}, Srf{0, 0, 10, 1}});
    d->ReferenceBfl = 40;
    d->EntranceBeamRadius = 5;
    const MultiLayoutPane pane = ComputeMultiLayout(*d, 0, {2, 1}, {1, 1});
    ASSERT_TRUE(pane.drawn);
    const auto outlines = Lines(pane.picture, LayoutLineKind::Outline);
    ASSERT_EQ(outlines.size(), 3u);
    for (std::size_t k : outlines)
        EXPECT_EQ(pane.picture.lines[k].count, 201u);
}

TEST(MultiLayout, ABadDesignSaysWhy) {
    auto d = test::Mirror(-1000, 0, 100);
    d->SurfaceCount = 0;
    const MultiLayoutPane pane = ComputeMultiLayout(*d, 0, {2, 1}, {1, 1});
    EXPECT_FALSE(pane.drawn);
    EXPECT_FALSE(pane.note.empty());
    EXPECT_TRUE(pane.picture.lines.empty());
}

// ---------------------------------------------------------------- spot diagram

// The classical Cassegrain of the two-mirror example images a star to a
// point: every on-axis ray lands within 1e-4 mm of the chief ray, well
// inside the Airy disc (0.0080 mm).
TEST(MultiSpot, ClassicalCassegrainLandsOnAxisWithinAMicron) {
    ClassicalCassegrain f;
    ASSERT_TRUE(f.committed);
    const Design& d = f.d();
    float scale = 1;
    const MultiSpotPane pane =
        ComputeMultiSpot(d, static_cast<float>(d.ReferenceBfl), scale, {0.3, 0});
    ASSERT_EQ(pane.fieldsTraced, 3) << pane.failure;
    EXPECT_EQ(FixedText(pane.airyRadius, 4), "0.0080");
    const SpotDiagramResult& axis = pane.fields[0];
    int passed = 0;
    for (const SpotRay& r : axis.rays) {
        if (r.vignetted) continue;
        ++passed;
        EXPECT_LT(std::hypot(r.x - axis.referenceX, r.y - axis.referenceY), 1e-4);
    }
    EXPECT_GT(passed, 50);
}

// Each field is the spot window's diagram at density 6 of every defined
// slot: axis, 0.7 and full field, or 0, 0.7 and 1 object height.
TEST(MultiSpot, FieldsAreTheSpotWindowsDiagrams) {
    struct Case {
        const char* what;
        double objectDistance, objectHeight;
    };
    for (const Case& c : {Case{"infinite", 0, 0}, Case{"finite", 500, 20}}) {
        auto d = test::CookeTripletThreeLines();
        for (int k = 1; k <= 3; ++k)
            d->WavelengthWeight[k] = 1;
        d->ObjectDistance = c.objectDistance;
        d->ObjectHeight = c.objectHeight;
        float scale = 0;
        const FieldAngles field{5, 1};
        const MultiSpotPane pane = ComputeMultiSpot(*d, 0, scale, field);
        ASSERT_EQ(pane.fieldsTraced, 3) << c.what << ": " << pane.failure;
        const double fractions[] = {0, 0.7, 1};
        for (int k = 0; k < 3; ++k) {
            SpotSettings s;
            s.gridDensity = 6;
            s.imageDistance = d->ReferenceBfl;
            s.wavelengths = {true, true, true}; // the slots the design has indices in
            s.fullField = k > 0;
            s.fieldYDegrees = field.y * fractions[k];
            s.fieldXDegrees = field.x * fractions[k];
            if (c.objectDistance != 0) s.objectHeight = c.objectHeight * fractions[k];
            const SpotDiagramResult own = ComputeSpotDiagram(*d, s);
            const SpotDiagramResult& got = pane.fields[static_cast<std::size_t>(k)];
            ASSERT_EQ(got.rays.size(), own.rays.size()) << c.what << k;
            EXPECT_EQ(got.referenceY, own.referenceY) << c.what << k;
            for (std::size_t j = 0; j < own.rays.size(); ++j) {
                EXPECT_EQ(got.rays[j].x, own.rays[j].x);
                EXPECT_EQ(got.rays[j].y, own.rays[j].y);
                EXPECT_EQ(got.rays[j].slot, own.rays[j].slot);
            }
        }
        EXPECT_NE(pane.fields[2].referenceY, pane.fields[0].referenceY) << c.what;
        EXPECT_TRUE(pane.fields[2].uncentred) << "an X field traces the whole pupil";
    }
}

TEST(MultiSpot, ScaleBarFollowsTheSpotScale) {
    auto d = test::CookeTriplet();
    struct Case {
        float scale, written;
        const char* text;
    };
    for (const Case& c : {Case{0, 1, "0.100"}, Case{1, 1, "0.100"}, Case{2, 2, "0.050"}}) {
        float scale = c.scale;
        const MultiSpotPane pane = ComputeMultiSpot(*d, 0, scale, {0, 0});
        EXPECT_EQ(scale, c.written) << c.scale;
        EXPECT_EQ(pane.scaleText, c.text) << c.scale;
        EXPECT_FLOAT_EQ(pane.plotScale, 0.0005f / c.written) << c.scale;
    }
}

// A small sphere (R 6) 50 mm behind the stop: the full-field beam (7
// degrees, 6.1 mm high) misses it, the 0.7 beam (4.3 mm) does not. The axis and 0.7
// spots stay and the pane says why.
std::unique_ptr<Design> SmallSphereBehindStop() {
    auto d = MakeDesign({Srf{0, 50, 20, 1}, Srf{6, 0, 6, 1.5}});
    d->EntranceBeamRadius = 0.5;
    d->ReferenceBfl = 20;
    d->WavelengthWeight[1] = 1;
    return d;
}

TEST(MultiSpot, AFailingFullFieldKeepsTheOthers) {
    auto d = SmallSphereBehindStop();
    float scale = 1;
    const MultiSpotPane pane = ComputeMultiSpot(*d, 0, scale, {7, 0});
    EXPECT_EQ(pane.fieldsTraced, 2);
    EXPECT_FALSE(pane.failure.empty());
    EXPECT_FALSE(pane.fields[1].rays.empty());
}

// ---------------------------------------------------------------- settings

TEST(MultiSettings, ReadsSinglePrecisionOrRefuses) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    for (const Case& c :
         {Case{" 1234.5679", true, 1234.5679f}, Case{"", true, 0}, Case{"abc", true, 0},
          Case{"-3.4E+38", true, -3.4e38f}, Case{"3.5E+38", false, 7}, Case{"1E+400", false, 7}}) {
        float v = 7;
        EXPECT_EQ(ReadSingle(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// ---------------------------------------------------------------- diffraction MTF

constexpr double kPi = std::numbers::pi;

// A paraboloid of R -2000 filled by a 200 mm beam: f/5, focus 1000 mm before
// it, on the d line.
std::unique_ptr<Design> F5Paraboloid() {
    auto d = test::Mirror(-2000, -1, 100);
    d->FocalRatio = 5;
    d->Wavelength[1] = 0.5876f;
    return d;
}

// (2/pi)(phi - cos phi sin phi), cos phi = v: a clear circular pupil.
double ClearPupil(double v) {
    if (v >= 1) return 0;
    const double phi = std::acos(v);
    return 2 / kPi * (phi - std::cos(phi) * std::sin(phi));
}

// A pupil obstructed to `e` of its radius (v in units of the cut-off).
double AnnularPupil(double v, double e) {
    const double a = ClearPupil(v);
    const double b = v <= e ? e * e * ClearPupil(v / e) : 0;
    double c = 0;
    if (v <= (1 - e) / 2) {
        c = -2 * e * e;
    } else if (v <= (1 + e) / 2) {
        const double phi = std::acos(std::clamp((1 + e * e - 4 * v * v) / (2 * e), -1.0, 1.0));
        c = 2 * e / kPi * std::sin(phi) + (1 + e * e) * phi / kPi -
            2 * (1 - e * e) / kPi * std::atan((1 + e) / (1 - e) * std::tan(phi / 2)) - 2 * e * e;
    }
    return (a + b + c) / (1 - e * e);
}

// The two curves straight from the definition: |autocorrelation| of the
// pupil function of the pane's own sampling, shifted along the rows
// (tangential) and along the columns (sagittal), over its value at 0.
struct Curves {
    std::vector<double> tangential, sagittal;
};
Curves AutocorrelationOf(const Design& d, double imageDistance) {
    const WavefrontSample s =
        SampleWavefront(d, DiffractionSampling(kMultiMtfHalfCount, 1, imageDistance, 0));
    const int n = s.size;
    const double r2 = d.EntranceBeamRadius * d.EntranceBeamRadius;
    std::vector<std::complex<double>> p(static_cast<std::size_t>(n * n));
    for (std::size_t k = 0; k < p.size(); ++k)
        if (s.valid[k] && s.x[k] * s.x[k] + s.y[k] * s.y[k] <= r2)
            p[k] = std::polar(1.0, 2 * kPi * s.opd[k] / s.wavelengthMm);
    auto at = [&](int i, int j) { return p[static_cast<std::size_t>(i * n + j)]; };
    auto shifted = [&](int di, int dj) {
        std::complex<double> sum = 0;
        for (int i = 0; i + di < n; ++i)
            for (int j = 0; j + dj < n; ++j)
                sum += at(i + di, j + dj) * std::conj(at(i, j));
        return std::abs(sum);
    };
    Curves c;
    const double zero = shifted(0, 0);
    for (int k = 0; k <= n; ++k) {
        c.tangential.push_back(k < n ? shifted(k, 0) / zero : 0);
        c.sagittal.push_back(k < n ? shifted(0, k) / zero : 0);
    }
    return c;
}

TEST(MultiMtf, PerfectParaboloidGivesTheClearPupil) {
    auto d = F5Paraboloid();
    const MultiMtfPane pane = ComputeMultiMtf(*d, -1000, 1);
    ASSERT_TRUE(pane.drawn) << pane.failure;
    const DiffractionMtfResult& r = pane.result;
    ASSERT_EQ(r.transformSize, 64);
    ASSERT_EQ(r.tangential.size(), 33u);
    EXPECT_EQ(FixedText(r.cutoff, 1), "340.4"); // 1 / (lambda N)
    EXPECT_NEAR(r.cutoff, 1 / (5 * 0.0005876), 1e-3);
    for (std::size_t i = 0; i <= 32; ++i) {
        EXPECT_NEAR(r.tangential[i], r.sagittal[i], 1e-12) << i;
        EXPECT_NEAR(r.tangential[i], ClearPupil(i / 32.0), 0.005) << i;
    }
}

// A screen of 0.3 of the beam radius in the parallel beam before the mirror.
TEST(MultiMtf, ObstructedParaboloidGivesTheAnnularPupil) {
    auto d = test::MakeDesign({test::Srf{0, 500, 30, 1, 4}, test::Srf{-2000, 0, 100, -1, 2, -1}});
    d->EntranceBeamRadius = 100;
    d->ReferenceBfl = -1000;
    d->FocalRatio = 5;
    const MultiMtfPane pane = ComputeMultiMtf(*d, -1000, 1);
    ASSERT_TRUE(pane.drawn) << pane.failure;
    const DiffractionMtfResult& r = pane.result;
    double worst = 0;
    for (std::size_t i = 0; i <= 32; ++i) {
        EXPECT_NEAR(r.tangential[i], r.sagittal[i], 1e-12) << i;
        EXPECT_NEAR(r.tangential[i], AnnularPupil(i / 32.0, 0.3), 0.01) << i;
        worst = std::max(worst, std::fabs(r.tangential[i] - ClearPupil(i / 32.0)));
    }
    EXPECT_GT(worst, 0.05) << "the screen shows";
}

// A decentred paraboloid's wavefront is not symmetric: the curves are the
// modulus of the pupil's autocorrelation (its real part alone is not).
TEST(MultiMtf, DecentredParaboloidIsTheModulusOfTheAutocorrelation) {
    auto d = F5Paraboloid();
    d->DecenterY[1] = 2;
    d->UncenteredFlag = 1;
    const MultiMtfPane pane = ComputeMultiMtf(*d, -1000, 1);
    ASSERT_TRUE(pane.drawn) << pane.failure;
    const Curves c = AutocorrelationOf(*d, -1000);
    double asymmetry = 0;
    for (std::size_t i = 0; i <= 32; ++i) {
        EXPECT_NEAR(pane.result.tangential[i], c.tangential[i], 1e-9) << i;
        EXPECT_NEAR(pane.result.sagittal[i], c.sagittal[i], 1e-9) << i;
        asymmetry = std::max(asymmetry, std::fabs(c.tangential[i] - c.sagittal[i]));
    }
    EXPECT_GT(asymmetry, 1e-3) << "the decentre shows";
}

// f/1.5 at 0.55 um: a cut-off beyond 1000 cycles/mm, the ideal curve to its end.
TEST(MultiMtf, FastMirrorDrawsToTheCutOff) {
    auto d = test::Mirror(-600, -1, 100);
    d->FocalRatio = 1.5;
    const MultiMtfPane pane = ComputeMultiMtf(*d, -300, 1);
    ASSERT_TRUE(pane.drawn) << pane.failure;
    EXPECT_NEAR(pane.result.cutoff, 1212.12, 0.01);
    for (std::size_t i = 0; i <= 32; ++i)
        EXPECT_NEAR(pane.result.tangential[i], ClearPupil(i / 32.0), 0.005) << i;
}

// ---------------------------------------------------------------- each pane is its window's
// computation

struct PaneCase {
    const char* what;
    std::unique_ptr<Design> design;
    FieldAngles field;
};

std::unique_ptr<Design> Baker() {
    const SchmidtCassegrainSolution s =
        SolveSchmidtCassegrain(SchmidtCassegrainKind::Baker, {.focalLength = 2000,
                                                              .primaryFocal = 0,
                                                              .diameter = 200,
                                                              .primaryToFocus = 200,
                                                              .fieldDiameter = 30,
                                                              .thickness = 10,
                                                              .neutralZone = 0.866,
                                                              .index = 1.5});
    test::SheetFixture f({.wavelength = 0.54607f});
    constexpr int kDirect = 4;
    if (CommitPredesign(f.sheet, SchmidtCassegrainCommit(s, 0, kDirect, 1.5))) return nullptr;
    return std::make_unique<Design>(f.d());
}

// The uncommitted test designs get the aperture the MTF's cut-off needs.
std::vector<PaneCase> PaneDesigns() {
    std::vector<PaneCase> cases;
    auto triplet = test::CookeTripletThreeLines();
    triplet->FocalRatio = 5;
    cases.push_back({"triplet", std::move(triplet), {10, 0}});
    auto finite = test::CookeTripletThreeLines();
    finite->ObjectDistance = 500;
    finite->ObjectHeight = 20;
    finite->ImageNA = 0.09f;
    cases.push_back({"finite triplet", std::move(finite), {0, 0}});
    auto inner = test::CookeTripletInnerStop();
    inner->FocalRatio = 5;
    cases.push_back({"inner stop", std::move(inner), {3, -5}});
    auto schmidt = test::SchmidtCamera();
    schmidt->FocalRatio = 2.5;
    cases.push_back({"Schmidt camera", std::move(schmidt), {2, 0}});
    cases.push_back({"Baker-Schmidt", Baker(), {0.4, 0}});
    return cases;
}

TEST(MultiPanes, EachPaneIsItsWindowsComputation) {
    for (const PaneCase& c : PaneDesigns()) {
        ASSERT_NE(c.design, nullptr) << c.what;
        const Design& d = *c.design;
        for (const int slot : {1, 2}) {
            if (d.index(slot, 1) == 0 || d.Wavelength[slot] == 0) continue;
            const float bfl = static_cast<float>(d.ReferenceBfl + 0.01);
            SCOPED_TRACE(std::string(c.what) + " slot " + std::to_string(slot));

            DiffractionMtfSettings m;
            m.halfCount = 16;
            m.slot = slot;
            m.imageDistance = bfl;
            const MultiMtfPane mtf = ComputeMultiMtf(d, bfl, slot);
            try {
                const DiffractionMtfResult own = ComputeDiffractionMtf(d, m);
                ASSERT_TRUE(mtf.drawn) << mtf.failure;
                EXPECT_EQ(mtf.result.tangential, own.tangential);
                EXPECT_EQ(mtf.result.sagittal, own.sagittal);
                EXPECT_EQ(mtf.result.cutoff, own.cutoff);
            } catch (const PupilGridTooCoarse& e) {
                // Beyond every grid: the finite object's image, far from
                // the infinite one's focus, and that of the test camera,
                // whose corrector leaves 28 waves RMS. The pane says what
                // the window says.
                const std::string what = c.what;
                EXPECT_TRUE(what == "finite triplet" || what == "Schmidt camera") << what;
                EXPECT_FALSE(mtf.drawn);
                EXPECT_EQ(mtf.failure, e.shownAs(DiffractionMtfGridChoices()));
            }

            const MultiFieldCurvaturePane fc = ComputeMultiFieldCurvature(d, bfl, slot, c.field);
            ASSERT_TRUE(fc.drawn) << fc.failure;
            const FieldCurvatureResult ownFc = ComputeFieldCurvature(d, {slot, bfl, c.field});
            EXPECT_EQ(fc.result.zT, ownFc.zT);
            EXPECT_EQ(fc.result.zS, ownFc.zS);
            EXPECT_EQ(fc.halfWidth, FieldCurvatureHalfWidth(ownFc));

            // The distortion is always slot 1 at ReferenceBfl.
            const MultiDistortionPane dist = ComputeMultiDistortion(d, c.field);
            ASSERT_TRUE(dist.drawn) << dist.failure;
            const DistortionResult ownDist = ComputeDistortion(d, {1, 0, c.field});
            EXPECT_EQ(dist.result.relative, ownDist.relative);
            EXPECT_EQ(dist.result.scale, ownDist.scale);
            EXPECT_EQ(dist.result.bfl, d.ReferenceBfl);
        }
    }
}

// ---------------------------------------------------------------- field curvature and distortion

// A plane stop and, 1000 mm on, a sphere of R -1000: every chief ray passes
// the centre of curvature and meets the mirror square on, so the field is
// the sphere of radius R/2 about that centre, with no astigmatism and no
// distortion.
std::unique_ptr<Design> MirrorStoppedAtItsCentre() {
    auto d = MakeDesign({Srf{0, 1000, 100, 1}, Srf{-1000, 0, 200, -1}});
    d->EntranceBeamRadius = 10;
    d->ReferenceBfl = -500;
    d->FocalRatio = 50;
    return d;
}

TEST(MultiFieldCurvature, MirrorStoppedAtItsCentreFollowsItsPetzvalSphere) {
    auto d = MirrorStoppedAtItsCentre();
    const MultiFieldCurvaturePane pane = ComputeMultiFieldCurvature(*d, 0, 1, {2, 0});
    ASSERT_TRUE(pane.drawn) << pane.failure;
    const FieldCurvatureResult& r = pane.result;
    EXPECT_NEAR(std::fabs(r.zT[5]), 0.076152, 1e-6);  // 1 degree
    EXPECT_NEAR(std::fabs(r.zT[10]), 0.304586, 1e-6); // 2 degrees
    for (std::size_t k = 0; k < kFieldCurvatureSteps; ++k) {
        const double theta = r.field[k] * kPi / 180;
        EXPECT_NEAR(std::fabs(r.zT[k]), 500 * (1 - std::cos(theta)), 1e-7) << k;
        EXPECT_NEAR(std::fabs(r.zS[k]), 500 * (1 - std::cos(theta)), 1e-7) << k;
        // Beyond the plane, further along the reflected light (towards -z).
        if (k > 0) {
            EXPECT_LT(r.zT[k], 0) << k;
            EXPECT_LT(r.zS[k], 0) << k;
        }
    }
    EXPECT_EQ(pane.halfWidth, std::max(std::fabs(r.zT[10]), std::fabs(r.zS[10])));

    const MultiDistortionPane dist = ComputeMultiDistortion(*d, {2, 0});
    ASSERT_TRUE(dist.drawn) << dist.failure;
    for (std::size_t k = 0; k < kChiefRaySteps; ++k)
        EXPECT_LT(std::fabs(dist.result.relative[k]), 1e-9) << k;
    EXPECT_EQ(dist.result.scale, kNominalDistortionScale) << "no distortion: a nominal width";
}

// A pane that fails draws nothing and says why; the others are unaffected.
TEST(MultiPanes, FailuresSayWhy) {
    // The 7 degree chief ray misses the small sphere behind the stop.
    auto small = SmallSphereBehindStop();
    small->FocalRatio = 20;
    const MultiFieldCurvaturePane fc = ComputeMultiFieldCurvature(*small, 0, 1, {7, 0});
    EXPECT_FALSE(fc.drawn);
    EXPECT_FALSE(fc.failure.empty());
    const MultiDistortionPane dist = ComputeMultiDistortion(*small, {7, 0});
    EXPECT_FALSE(dist.drawn);
    EXPECT_FALSE(dist.failure.empty());
    EXPECT_TRUE(ComputeMultiMtf(*small, 20, 1).drawn) << "the axis still passes";

    // An undefined slot, a focal ratio of 0.
    auto d = F5Paraboloid();
    for (int i = 1; i <= d->SurfaceCount; ++i)
        d->setIndex(3, i, 0);
    for (const MultiMtfPane& pane : {ComputeMultiMtf(*d, -1000, 3), [&] {
                                         Design flat = *d;
                                         flat.FocalRatio = 0;
                                         return ComputeMultiMtf(flat, -1000, 1);
                                     }()}) {
        EXPECT_FALSE(pane.drawn);
        EXPECT_FALSE(pane.failure.empty());
        EXPECT_TRUE(pane.result.tangential.empty());
    }
    EXPECT_FALSE(ComputeMultiFieldCurvature(*d, 0, 3, {1, 0}).drawn);
}

} // namespace
} // namespace voran
