// The Ronchigram against geometric optics: a paraboloid seen through a
// grating beyond its focus shows straight stripes at the spacing the
// landing points give; a perfect focus on the grating is one colour; the
// vignetted cells, the refusals and the smoothing's rounding.
#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "analysis/wavefront/ronchigram.h"
#include "common/errors.h"
#include "model/pupil_grid.h"
#include "test_designs.h"

namespace voran {
namespace {

// A paraboloid of focal length F with the grating δ beyond its focus: a ray
// from pupil height x lands at x·δ/F, so the landing points span 2δR/F and
// cross 2δR/(F·w) ± 1 stripes of width w = 1/(2f). Every column of cells
// shares one stripe.
TEST(Ronchigram, AParaboloidOutOfFocusShowsStraightStripes) {
    struct Case {
        double radius, beam, delta, frequency;
        int density;
    };
    for (const Case& c : {Case{-2000, 50, 20, 2, 80}, Case{-2000, 50, -15, 4, 100},
                          Case{-800, 40, 5, 1, 60}, Case{-3000, 100, 30, 0.5, 140}}) {
        auto d = test::Mirror(c.radius, -1, c.beam);
        const double f = -c.radius / 2;
        RonchigramSettings s;
        s.density = c.density;
        s.frequency = c.frequency;
        s.gratingDistance = d->ReferenceBfl - c.delta; // towards the mirror's far side
        const RonchigramResult r = ComputeRonchigram(*d, s);
        const std::string label = std::to_string(c.radius) + " " + std::to_string(c.delta);
        ASSERT_EQ(r.size, 2 * c.density) << label;
        EXPECT_NEAR(r.chiefX, 0, 1e-9) << label;
        const auto n = static_cast<std::size_t>(r.size);
        // Straight: nearly every column is one colour from top to bottom
        // (a stripe edge may pass through a column).
        int uniform = 0, columns = 0;
        for (std::size_t j = 0; j < n; ++j) {
            RonchiCell seen = RonchiCell::Outside;
            bool same = true;
            for (std::size_t i = 0; i < n; ++i) {
                const RonchiCell cell = r.cells[i * n + j];
                ASSERT_NE(cell, RonchiCell::Vignetted) << label;
                if (cell == RonchiCell::Outside) continue;
                if (seen != RonchiCell::Outside && cell != seen) same = false;
                seen = cell;
            }
            if (seen == RonchiCell::Outside) continue;
            ++columns;
            uniform += same;
        }
        EXPECT_GE(uniform, columns * 95 / 100) << label;
        // Stripes across the middle row.
        int stripes = 0;
        RonchiCell last = RonchiCell::Outside;
        for (std::size_t j = 0; j < n; ++j) {
            const RonchiCell cell = r.cells[(n / 2) * n + j];
            if (cell != RonchiCell::Outside && cell != last) ++stripes;
            if (cell != RonchiCell::Outside) last = cell;
        }
        const double expected = 2 * std::fabs(c.delta) * c.beam / (f * (1 / (2 * c.frequency)));
        EXPECT_NEAR(stripes, expected, 1.0 + 1e-9) << label << " expected " << expected;
        // Every cell inside the pupil was traced, plus the chief ray.
        std::vector<double> xs, ys;
        SquarePupilGrid(c.beam, r.size).InsidePoints(xs, ys);
        EXPECT_EQ(r.rays, static_cast<int>(xs.size()) + 1) << label;
    }
}

// With the grating in the focus of a paraboloid every ray lands within half
// a line of the chief ray: one colour, B (the central stripe's).
TEST(Ronchigram, APerfectFocusOnTheGratingIsOneColour) {
    auto d = test::Mirror(-2000, -1, 50);
    RonchigramSettings s;
    s.frequency = 10;
    for (double grating : {0.0, d->ReferenceBfl}) { // 0 means the reference focus
        s.gratingDistance = grating;
        const RonchigramResult r = ComputeRonchigram(*d, s);
        EXPECT_EQ(r.grating, d->ReferenceBfl);
        int odd = 0;
        for (RonchiCell cell : r.cells) {
            EXPECT_TRUE(cell == RonchiCell::Odd || cell == RonchiCell::Outside);
            odd += cell == RonchiCell::Odd;
        }
        EXPECT_GT(odd, 0);
    }
    struct Case {
        RonchiCell cell;
        bool dark;
        std::int32_t rgb;
    };
    for (const Case& c :
         {Case{RonchiCell::Odd, false, 0xE6E6E6}, Case{RonchiCell::Odd, true, 0},
          Case{RonchiCell::Even, false, 0}, Case{RonchiCell::Even, true, 0xE6E6E6},
          Case{RonchiCell::Vignetted, false, 80}, Case{RonchiCell::Vignetted, true, 80}})
        EXPECT_EQ(RonchiCellColour(c.cell, c.dark), c.rgb) << static_cast<int>(c.cell) << c.dark;
}

// Rays stopped by a screen or a rim are marked, and a stopped ray that
// would then miss a surface spoils nothing. The chief ray, behind the
// screen, still centres the stripes.
TEST(Ronchigram, StoppedRaysAreMarkedAndNeverEndThePicture) {
    // A screen of radius 15 before a paraboloid.
    auto screened =
        test::MakeDesign({test::Srf{0, 500, 15, 1, 4}, test::Srf{-2000, 0, 60, -1, 2, -1}});
    screened->EntranceBeamRadius = 50;
    screened->ReferenceBfl = -1000;
    // A plane of half-diameter 5 before a ball lens of radius 6: rays above
    // 6 mm are clipped by the plane and would miss the ball.
    auto ball =
        test::MakeDesign({test::Srf{0, 2, 5, 1}, test::Srf{6, 12, 6, 1.5}, test::Srf{-6, 0, 6, 1}});
    ball->EntranceBeamRadius = 10;
    ball->ReferenceBfl = 3;
    for (const Design* d : {screened.get(), ball.get()}) {
        RonchigramSettings s;
        s.density = 40;
        RonchigramResult r;
        ASSERT_NO_THROW(r = ComputeRonchigram(*d, s));
        const SquareGrid g = SquarePupilGrid(d->EntranceBeamRadius, r.size);
        const auto n = static_cast<std::size_t>(r.size);
        const double limit = d == screened.get() ? 15 : 5.1;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) {
                const double x = g.columnX[j], y = g.RowY(static_cast<int>(i));
                const double h = std::hypot(x, y);
                const RonchiCell cell = r.cells[i * n + j];
                if (!g.Inside(x, y)) {
                    EXPECT_EQ(cell, RonchiCell::Outside);
                } else if (d == screened.get() ? h < limit - 0.01 : h > limit + 0.01) {
                    EXPECT_EQ(cell, RonchiCell::Vignetted) << h;
                } else if (d == screened.get() ? h > limit + 0.01 : h < limit - 0.01) {
                    EXPECT_NE(cell, RonchiCell::Vignetted) << h;
                }
            }
        EXPECT_NEAR(r.chiefX, 0, 1e-9);
    }
}

// A paraboloid with the grating δ beyond its focus: landings x·δ/F, so
// neighbouring cells land (R/N)·δ/F apart, and they show the stripes of
// width w while that is at most w (to the few in a thousand real rays
// differ by). A density whose cells step over stripes
// gives way to one a little past the least that shows them; none up to
// the densest: the stripes are refused.
TEST(Ronchigram, StripesTooFineForTheDensityAreShownOnADenserGrid) {
    struct Case {
        double delta, frequency;
        int density;
    };
    for (const Case& c : {Case{20, 2, 30}, Case{-15, 10, 40}, Case{60, 10, 30}, Case{-100, 10, 50},
                          Case{130, 10, 30}, Case{200, 10, 80}}) {
        auto d = test::Mirror(-2000, -1, 50);
        const double f = 1000, width = 1 / (2 * c.frequency);
        const std::string label = std::to_string(c.delta) + " " + std::to_string(c.frequency);
        RonchigramSettings s;
        s.density = c.density;
        s.frequency = c.frequency;
        s.gratingDistance = d->ReferenceBfl - c.delta;
        const double least = 50 * std::fabs(c.delta) / (f * width); // (R/N)·δ/F = w
        if (least > kDensestRonchigram) {
            EXPECT_THROW(ComputeRonchigramShowingStripes(*d, s), StripesTooDense) << label;
            continue;
        }
        const RonchigramResult r = ComputeRonchigramShowingStripes(*d, s);
        EXPECT_EQ(r.chosenSize, 2 * c.density) << label;
        EXPECT_TRUE(CellsShowStripes(r)) << label;
        // Real rays land a few in a thousand off x·δ/F.
        const double paraxial = (50.0 / (r.size / 2)) * std::fabs(c.delta) / f;
        EXPECT_NEAR(r.largestStep, paraxial, 0.01 * paraxial) << label;
        if (least <= 0.99 * c.density) {
            EXPECT_EQ(r.size, 2 * c.density) << label;
        } else {
            EXPECT_GE(r.size / 2, 0.99 * least) << label;
            EXPECT_LE(r.size / 2, std::ceil(least * 1.05)) << label;
        }
    }
}

TEST(Ronchigram, RefusesWhatWouldDivideByZero) {
    auto d = test::Mirror(-2000, -1, 50);
    for (double f : {0.0, -2.0, std::nan(""), HUGE_VAL}) {
        RonchigramSettings s;
        s.frequency = f;
        EXPECT_THROW(ComputeRonchigram(*d, s), InputError) << f;
    }
    RonchigramSettings s;
    d->EntranceBeamRadius = 0;
    EXPECT_THROW(ComputeRonchigram(*d, s), InputError);
}

PixelImage Uniform(int w, int h, std::uint8_t level) {
    PixelImage p;
    p.width = w;
    p.height = h;
    p.bgr.assign(static_cast<std::size_t>(w * h), {level, level, level});
    return p;
}

// The running sum rounded after every addition, literally.
PixelImage SmoothLiterally(const PixelImage& in) {
    PixelImage out = Uniform(in.width, in.height, 0);
    const float weight = 1.0f / 25;
    for (int y = 2; y < in.height - 2; ++y)
        for (int x = 2; x < in.width - 2; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                std::int16_t sum = 0;
                for (int i = -2; i <= 2; ++i)
                    for (int j = -2; j <= 2; ++j) {
                        const auto p =
                            in.bgr[static_cast<std::size_t>((y + j) * in.width + x + i)][c];
                        sum = static_cast<std::int16_t>(std::nearbyint(
                            static_cast<float>(sum) + static_cast<float>(p) * weight));
                    }
                out.bgr[static_cast<std::size_t>(y * in.width + x)][c] =
                    static_cast<std::uint8_t>(std::clamp<int>(sum, 0, 255));
            }
    return out;
}

TEST(Ronchigram, SmoothingRoundsEachNeighbourAndBlackensTheFrame) {
    struct Case {
        std::uint8_t in, out;
    };
    for (const Case& c :
         {Case{230, 225}, Case{255, 250}, Case{80, 75}, Case{0, 0}, Case{12, 0}, Case{13, 25}}) {
        const PixelImage s = SmoothFringes(Uniform(9, 7, c.in));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool frame = x < 2 || y < 2 || x > 6 || y > 4;
                const auto& px = s.bgr[static_cast<std::size_t>(y * 9 + x)];
                for (std::uint8_t v : px)
                    EXPECT_EQ(v, frame ? 0 : c.out) << int{c.in} << " at " << x << "," << y;
            }
    }
    // Any picture: the same as the literal running sum.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> level(0, 255);
    PixelImage noise = Uniform(23, 17, 0);
    for (auto& px : noise.bgr)
        for (auto& v : px)
            v = static_cast<std::uint8_t>(level(gen));
    EXPECT_EQ(SmoothFringes(noise).bgr, SmoothLiterally(noise).bgr);
    // Too small to hold a 5 x 5 neighbourhood: all black, same size.
    const PixelImage tiny = SmoothFringes(Uniform(4, 9, 200));
    EXPECT_EQ(tiny.bgr, Uniform(4, 9, 0).bgr);
}

} // namespace
} // namespace voran
