#include "model/scale_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/number_text.h"
#include "sheet_fixture.h"

namespace voran {
namespace {

using test::kHeliumD;
using test::Row;
using test::SheetFixture;

// The f/5 spherical mirror of 1000 mm radius and 100 mm aperture.
struct Mirror : SheetFixture {
    Mirror() : SheetFixture({.wavelength = kHeliumD}) {
        d().Wavelength[1] = 0.54607f;
        enter({Row{"50", "-1000", "0", "AIR (Negat)", "-1"}});
        sheet.Text1.setText("50");
        commit();
        EXPECT_TRUE(messages.empty());
    }
};

TEST(ScaleSystem, MakeFocalOnTheF5MirrorDoublesEveryLength) {
    Mirror m;
    EXPECT_EQ(m.sheet.Lblfocale.text(), "-500");
    const auto factor = FocalScaleFactor(1000, m.d().FocalLength);
    ASSERT_TRUE(factor);
    EXPECT_EQ(*factor, 2.0f);
    ScaleSystem(m.sheet, *factor);
    EXPECT_EQ(m.d().Radius[1], -2000.0);
    EXPECT_EQ(m.d().HalfDiameter[1].toNumber(), 100.0);
    EXPECT_EQ(m.d().EntranceBeamRadius, 100.0);
    EXPECT_EQ(m.sheet.Text1.text(), "100");
    EXPECT_EQ(m.sheet.Lblfocale.text(), "-1000");
    EXPECT_EQ(m.sheet.Lblrappfoc.text(), " 5");
    EXPECT_EQ(m.d().FocalRatio, 5.0);
}

TEST(ScaleSystem, LengthsScaleCoefficientsKeepTheirShape) {
    SheetFixture b{{.wavelength = kHeliumD}};
    b.enter({Row{"50", "1000", "50", "DIRECT", "1.5"}, Row{"25.678", "1234.56789", "800"},
             Row{"30", "0", "100", "DIRECT", "1.5", 3}, Row{"40", "-500", "0"}});
    for (int s : {1, 3})
        b.d().setIndex(1, s, 1.5);
    b.d().Conic[3] = -1;
    b.d().CoefA4[3] = 1e-9;
    b.d().CoefA6[3] = 3.2e-15;
    b.d().CoefA8[3] = 1.28e-20;
    b.d().TiltA[2] = 0.01;
    b.sheet.Text1.setText("20");
    b.sheet.Txtangolo.setText("0.5");
    b.commit();
    ASSERT_TRUE(b.messages.empty());
    const double focal = b.d().FocalLength, ratio = b.d().FocalRatio;
    const double objectHeight = b.d().ObjectHeight;

    ScaleSystem(b.sheet, 2);
    const Design& d = b.d();
    EXPECT_EQ(d.Radius[1], 2000.0);
    EXPECT_EQ(d.Thickness[1], 100.0);
    EXPECT_EQ(d.HalfDiameter[1].toNumber(), 100.0);
    EXPECT_EQ(d.Thickness[2], 1600.0);
    EXPECT_EQ(d.Radius[2], 2469.136) << "2469.13578 to 3 decimals";
    EXPECT_EQ(d.HalfDiameter[2].toNumber(), 51.36);
    EXPECT_EQ(d.Radius[3], kPlaneRadius) << "a plane stays a plane";
    EXPECT_EQ(b.cell(3, kColRadius), "0");
    EXPECT_DOUBLE_EQ(d.CoefA4[3], 1.25e-10);
    EXPECT_DOUBLE_EQ(d.CoefA6[3], 1e-16);
    EXPECT_DOUBLE_EQ(d.CoefA8[3], 1e-22);
    EXPECT_EQ(d.Conic[3], -1.0);
    EXPECT_EQ(d.TiltA[2], 0.01);
    EXPECT_EQ(d.ObjectHeight, objectHeight);
    EXPECT_EQ(b.sheet.Txtangolo.text(), "0.5");
    EXPECT_EQ(d.EntranceBeamRadius, 40.0);
    EXPECT_NEAR(d.FocalLength, 2 * focal, 1e-5 * std::fabs(focal));
    EXPECT_NEAR(d.FocalRatio, ratio, 0.0100001) << "up to its rounding to 2 decimals";

    // A factor of 1 still rounds to what the cells hold; 6000000 mm doubled is a plane.
    SheetFixture r{{.wavelength = kHeliumD}};
    r.enter({Row{"25.678", "1234.56789", "10"}, Row{"10", "6000000", "0"}});
    r.sheet.Text1.setText("10");
    r.commit();
    ScaleSystem(r.sheet, 1);
    EXPECT_EQ(r.d().Radius[1], 1234.568);
    EXPECT_EQ(r.d().HalfDiameter[1].toNumber(), 25.68);
    EXPECT_EQ(r.d().Radius[2], 6000000.0);
    ScaleSystem(r.sheet, 2);
    EXPECT_EQ(r.d().Radius[2], kPlaneRadius);
    EXPECT_EQ(r.cell(2, kColRadius), "0");
}

TEST(ScaleSystem, FiniteObjectDistanceScalesInfinityIsLeft) {
    SheetFixture b{{.wavelength = kHeliumD}};
    b.enter({Row{"20", "100", "5", "DIRECT", "1.5"}, Row{"20", "-100", "0"}});
    b.d().setIndex(1, 1, 1.5);
    b.sheet.Text1.setText("10");
    b.sheet.chooseFinite();
    b.sheet.Text2.setText("2500");
    b.sheet.Text3.setText("10");
    b.commit();
    ASSERT_TRUE(b.messages.empty());
    ScaleSystem(b.sheet, 0.5f);
    EXPECT_EQ(b.sheet.Text2.text(), "1250");
    EXPECT_EQ(b.d().ObjectDistance, 1250.0);
    EXPECT_EQ(b.d().ObjectHeight, 10.0);

    Mirror m;
    ScaleSystem(m.sheet, 3);
    EXPECT_EQ(m.sheet.Text2.text(), "0");
    EXPECT_EQ(m.d().ObjectDistance, 0.0);
}

TEST(ScaleSystem, AFactorThatCannotScaleChangesNothing) {
    Mirror m;
    const Design before = m.d();
    EXPECT_THROW(ScaleSystem(m.sheet, 0), MathError);
    EXPECT_TRUE(m.d() == before);
    EXPECT_EQ(m.cell(1, kColRadius), "-1000");
}

// A plane window before a concave mirror, two planes and a sphere as a
// catadioptric telescope has them: every length `size` times half-diameters
// of 100, a window `window` thick, 1000 to the mirror of radius -4000 and a
// beam of `beam` (mm at size 1).
struct WindowAndMirror : SheetFixture {
    explicit WindowAndMirror(double size = 1, double window = 20, double beam = 100)
        : SheetFixture({.wavelength = kHeliumD}) {
        const auto mm = [size](double v) { return PlainDouble(size * v); };
        enter({Row{mm(100), "0", mm(window), "DIRECT", "1.5"}, Row{mm(100), "0", mm(1000)},
               Row{mm(100), mm(-4000), mm(-2000), "AIR (Negat)", "-1"}});
        d().setIndex(1, 1, 1.5);
        sheet.Text1.setText(mm(beam));
        commit();
        EXPECT_TRUE(messages.empty());
    }
    // Every cell of the grid, row by row.
    std::vector<std::string> cells() const {
        std::vector<std::string> all;
        for (int r = 0; r < sheet.MSFlexGrid1.rows(); ++r)
            for (int c = 0; c < sheet.MSFlexGrid1.cols(); ++c)
                all.push_back(cell(r, c));
        return all;
    }
};

// A factor that would round a length that is not 0 to 0 is refused before
// anything changes, naming the factor and the first such value in the order
// the rows are written.
TEST(ScaleSystem, AFactorThatWouldLoseALengthIsRefused) {
    const struct {
        double window, beam;
        float factor;
        const char* refusal;
    } cases[] = {
        {20, 100, 1e-5f, "Scale factor 1E-05 would round Surface 1, Half-diameter 100 to 0"},
        {1, 100, 1e-4f, "Scale factor 0.0001 would round Surface 1, Thickness 1 to 0"},
        {20, 10, 4e-4f, "Scale factor 0.0004 would round Entrance beam half-diameter 10 to 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        WindowAndMirror w(1, c.window, c.beam);
        const Design before = w.d();
        const std::vector<std::string> cells = w.cells();
        const std::string beam = w.sheet.Text1.text();
        try {
            ScaleSystem(w.sheet, c.factor);
            ADD_FAILURE() << "scaled";
        } catch (const InputError& e) {
            EXPECT_STREQ(e.what(), c.refusal);
        }
        EXPECT_TRUE(w.d() == before);
        EXPECT_EQ(w.cells(), cells);
        EXPECT_EQ(w.sheet.Text1.text(), beam);
    }
}

// A plane stays a plane at any factor, 0.00001 included where the lengths
// allow it; the sphere and every length scale, and with them the focal
// length, up to the rounding of the cells.
TEST(ScaleSystem, APlaneStaysAPlaneWhateverTheFactor) {
    const struct {
        double size;
        float factor;
    } cases[] = {{1, 1e-4f}, {1, 2}, {1, 1000}, {100, 1e-5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " x " << c.factor);
        WindowAndMirror w(c.size);
        const double focal = w.d().FocalLength;
        ASSERT_NEAR(focal, -2000 * c.size, 1e-6 * 2000 * c.size);
        ScaleSystem(w.sheet, c.factor);
        const double k = c.size * c.factor;
        for (int i : {1, 2}) {
            EXPECT_EQ(w.d().Radius[i], kPlaneRadius);
            EXPECT_EQ(w.cell(i, kColRadius), "0");
        }
        EXPECT_NEAR(w.d().Radius[3], -4000 * k, 5e-4);
        EXPECT_NEAR(w.d().Thickness[1], 20 * k, 5e-4);
        EXPECT_NEAR(w.d().Thickness[2], 1000 * k, 5e-4);
        EXPECT_NEAR(w.d().HalfDiameter[3].toNumber(), 100 * k, 5e-3);
        EXPECT_NEAR(w.d().EntranceBeamRadius, 100 * k, 5e-3);
        // The focal length comes from a ray 0.01 mm off the axis, which is
        // no longer paraxial in a mirror of 0.4 mm radius.
        EXPECT_NEAR(w.d().FocalLength, -2000 * k, (k < 1 ? 2e-3 : 1e-6) * 2000 * k);
        EXPECT_TRUE(w.messages.empty());
    }
}

// The whole answer is one number, read with a point and an exponent in every
// locale; anything else is refused with a word, as the boxes refuse it.
TEST(ScaleSystem, FactorsFromTheAnswers) {
    struct Case {
        const char* answer;
        float factor; // 0: no scaling
        bool refused;
    } cases[] = {{"-2", 2, false}, {" 0.5", 0.5f, false}, {"1.5E+1", 15, false}, {"0", 0, false},
                 {"", 0, false},   {"1e39", 0, false},    {"1,5", 0, true},      {"2 mm", 0, true},
                 {"abc", 0, true}, {"1e400", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        try {
            const auto f = ScaleFactorFromAnswer(c.answer);
            EXPECT_FALSE(c.refused);
            if (c.factor == 0)
                EXPECT_FALSE(f);
            else
                EXPECT_EQ(f.value_or(-1), c.factor);
        } catch (const InputError& e) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(std::string(e.what()),
                      "Scale factor: '" + std::string(c.answer) + "' is not a number");
        }
    }
    EXPECT_EQ(NumberFromAnswer(" 1250.5 ", kNewFocalPlace), 1250.5);
    EXPECT_THROW(NumberFromAnswer("1250,5", kNewFocalPlace), InputError);
    EXPECT_EQ(FocalScaleFactor(500, -1000), 0.5f);
    EXPECT_EQ(FocalScaleFactor(-1250.5, 500), 2.501f);
    EXPECT_FALSE(FocalScaleFactor(0, 500));
    EXPECT_FALSE(FocalScaleFactor(500, 0));
    EXPECT_FALSE(FocalScaleFactor(1e300, 1e-300));
}

} // namespace
} // namespace voran
