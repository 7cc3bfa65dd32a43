// The meniscus solve: the thickness identity of its radii, a Maksutov camera
// that the zonal check finds corrected, the two search limits, ties, and
// inputs that cannot be solved.
#include <gtest/gtest.h>

#include <cmath>

#include "common/errors.h"
#include "test_designs.h"
#include "wizards/maksutov/meniscus_solve.h"
#include "wizards/objectives/objective_glass.h"
#include "wizards/objectives/zonal_check.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

// With the radius factor 1 the two radii differ by the thickness of a
// concentric shell's paraxial image: R1 - R2 = T (n^2 - 1) / n^2.
TEST(MeniscusSolve, RadiiDifferByTheThicknessTerm) {
    struct Case {
        double n, T, F1, DC;
    };
    for (const Case c : {Case{1.5187, 10, 500, 100}, Case{1.5187, 8, 400, 90},
                         Case{1.62, 12, 800, 150}, Case{1.4585, 6, 300, 60}}) {
        const MeniscusSolution m = SolveMeniscusCorrector(c.n, c.T, c.F1, c.DC, 20, 1, 2, 1.0);
        EXPECT_NEAR(m.R1 - m.R2, c.T * (c.n * c.n - 1) / (c.n * c.n), 1.5e-3) << c.n << " " << c.T;
        EXPECT_FALSE(m.atSearchBound);
        EXPECT_GT(m.k, 1);
        // The chosen k balances the mirror: its residual is the search's best.
        EXPECT_LT(std::fabs(m.residual), 0.05);
    }
}

// A meniscus camera, traced: F1 500, DC 100, T 10, N-BK7 at e, the mirror
// -2 F1 at the unrounded distance. The bare mirror's zone-10 LSA is 0.626 mm.
TEST(MeniscusSolve, CameraCorrectsTheMirrorsSphericalAberration) {
    const auto n = test::SchottIndices("N-BK7");
    const double F1 = 500, DC = 100, T = 10;
    const MeniscusSolution m = SolveMeniscusCorrector(n[0], T, F1, DC, 20, 1, 2);
    EXPECT_EQ(m.DP, std::round(m.DPexact * 100) / 100);
    EXPECT_NEAR(m.D1, DC + 20 * m.DP / F1, 0.005);
    auto d =
        MakeDesign({Srf{m.R1, T, 50, n[0]}, Srf{m.R2, m.DPexact, 50, 1}, Srf{-2 * F1, 0, 60, -1}});
    test::SameIndexInSlots(*d, 3);
    for (int s = 1; s <= 3; ++s)
        d->setIndex(s, 1, n[static_cast<std::size_t>(s - 1)]);
    auto bare = MakeDesign({Srf{-2 * F1, 0, 60, -1}});
    test::SameIndexInSlots(*bare, 3);
    const PredesignCheckResult withMeniscus = PredesignCheck(*d, DC / 2);
    const PredesignCheckResult mirror = PredesignCheck(*bare, DC / 2);
    ASSERT_TRUE(withMeniscus.complete) << withMeniscus.failure;
    EXPECT_NEAR(std::fabs(mirror.slot(1).lsa[10]), 0.626, 5e-4);
    EXPECT_LT(std::fabs(withMeniscus.slot(1).lsa[10]), 0.0626);
}

// A thick meniscus before a short mirror puts the coarse best at k = 2; the
// fine pass then keeps to k > 1 instead of dividing by zero at k = 1.
TEST(MeniscusSolve, CoarseBestAtTwoSearchesAboveThePole) {
    const MeniscusSolution m = SolveMeniscusCorrector(1.5187, 100, 20, 50, 0, 1, 2);
    EXPECT_EQ(m.coarseK, 2);
    EXPECT_GT(m.k, 1);
    EXPECT_LT(m.k, 2);
    EXPECT_TRUE(std::isfinite(m.R1) && std::isfinite(m.R2) && std::isfinite(m.DP));
}

// A very thin meniscus before a long mirror has no balance in k = 2..1000: the
// nearest shape is returned and flagged.
TEST(MeniscusSolve, NoBalanceIsFlaggedAtTheBound) {
    const MeniscusSolution m = SolveMeniscusCorrector(1.5187, 2, 10000, 200, 0, 1, 2);
    EXPECT_TRUE(m.atSearchBound);
    EXPECT_EQ(m.coarseK, 1000);
    EXPECT_GE(m.k, 999);
    EXPECT_LE(m.k, 1001 + 1e-9);
    EXPECT_TRUE(std::isfinite(m.R1) && std::isfinite(m.DP));
}

// Equal magnitudes: the smaller coarse k and the earlier fine k win.
TEST(MeniscusSolve, TiesPickTheFirst) {
    // |k - 500.5| ties 500 and 501; a flat residual ties everywhere.
    const MeniscusSearch a = SearchMeniscusShape([](double k) { return std::fabs(k - 500.5); });
    EXPECT_EQ(a.coarseK, 500);
    const MeniscusSearch flat = SearchMeniscusShape([](double k) { return k < 300 ? 5.0 : -5.0; });
    EXPECT_EQ(flat.coarseK, 2);
    EXPECT_EQ(flat.k, 1.0 + 0.01); // the first k above 1, by a running sum
    EXPECT_EQ(flat.residual, 5.0);
}

TEST(MeniscusSolve, UnsolvableInputsThrow) {
    struct Case {
        const char* what;
        double n, T, F1;
    };
    for (const Case c : {Case{"thickness 0", 1.5, 0, 500}, Case{"focal length 0", 1.5, 10, 0},
                         Case{"index 1", 1.0, 10, 500}, Case{"index 0", 0, 10, 500}})
        EXPECT_THROW(SolveMeniscusCorrector(c.n, c.T, c.F1, 100, 20, 1, 2), MathError) << c.what;
}

} // namespace
} // namespace voran
