// The Fringe Zernike terms against the textbook radial polynomials, the
// least-squares fit on the 32 x 32 pupil grid (each term alone, a mix, an
// obstructed pupil, the rim, too few samples, a singular system), the
// Gauss-Jordan solver, and two mirrors whose aberrations are known in
// closed form: a sphere's spherical aberration and a paraboloid's defocus.
#include <cmath>
#include <string>
#include <gtest/gtest.h>
#include <vector>

#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/zernike_fit.h"
#include "common/errors.h"
#include "test_designs.h"

namespace voran {
namespace {

// Pupil points with values, as the sampler lays them.
struct Points {
    std::vector<double> x, y, w;
    std::vector<std::uint8_t> valid;
    double radius = 10;
    void add(double px, double py, double value, bool ok = true) {
        x.push_back(px);
        y.push_back(py);
        w.push_back(value);
        valid.push_back(ok ? 1 : 0);
    }
    ZernikeFit fit() const { return FitZernike(x, y, w, valid, radius); }
};

// The cell centres of the 32 x 32 grid over the pupil of radius R, each
// valued by `f` at its normalised point; cells outside the circle without
// a ray, and those `blocked` says, too (their value then 0, as a masked
// sample's is).
template <typename F, typename B>
Points Grid32(F f, B blocked, double radius = 10) {
    Points p;
    p.radius = radius;
    const double step = radius / 16;
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j) {
            const double x = -radius + (j + 0.5) * step, y = radius - (i + 0.5) * step;
            const bool ok = x * x + y * y <= radius * radius && !blocked(x / radius, y / radius);
            p.add(x, y, ok ? f(x / radius, y / radius) : 0, ok);
        }
    return p;
}
template <typename F> Points Grid32(F f) {
    return Grid32(f, [](double, double) { return false; });
}

// The textbook radial polynomial R_n^m(r) by its factorial sum.
double Radial(int n, int m, double r) {
    auto fact = [](int k) {
        double f = 1;
        for (int i = 2; i <= k; ++i)
            f *= i;
        return f;
    };
    double sum = 0;
    for (int s = 0; s <= (n - m) / 2; ++s)
        sum += (s % 2 ? -1 : 1) * fact(n - s) /
               (fact(s) * fact((n + m) / 2 - s) * fact((n - m) / 2 - s)) * std::pow(r, n - 2 * s);
    return sum;
}

// The Fringe order: term k is R_n^m(r) times cos(mt), or sin(mt) when `sine`.
struct Fringe {
    int n, m;
    bool sine;
};
const Fringe kFringe[kZernikeTerms] = {
    {0, 0, false}, {1, 1, false},  {1, 1, true},  {2, 0, false}, {2, 2, false}, {2, 2, true},
    {3, 1, false}, {3, 1, true},   {4, 0, false}, {3, 3, false}, {3, 3, true},  {4, 2, false},
    {4, 2, true},  {5, 1, false},  {5, 1, true},  {6, 0, false}, {4, 4, false}, {4, 4, true},
    {5, 3, false}, {5, 3, true},   {6, 2, false}, {6, 2, true},  {7, 1, false}, {7, 1, true},
    {8, 0, false}, {5, 5, false},  {5, 5, true},  {6, 4, false}, {6, 4, true},  {7, 3, false},
    {7, 3, true},  {8, 2, false},  {8, 2, true},  {9, 1, false}, {9, 1, true},  {10, 0, false},
    {12, 0, false}};

TEST(ZernikeTerm, EqualsTheTextbookPolynomials) {
    const double points[][2] = {{0, 0}, {0.3, 0}, {1, 0}, {0.5, 0.7}, {-0.2, 0.9},
                                {-0.6, -0.4}, {0.7071, -0.7071}, {0.05, -0.99}};
    for (int k = 0; k < kZernikeTerms; ++k) {
        const Fringe& f = kFringe[k];
        for (const auto& p : points) {
            const double r = std::hypot(p[0], p[1]), t = std::atan2(p[1], p[0]);
            const double angular = f.sine ? std::sin(f.m * t) : std::cos(f.m * t);
            EXPECT_NEAR(ZernikeTerm(k, p[0], p[1]), Radial(f.n, f.m, r) * angular, 1e-10)
                << "term " << k << " at " << p[0] << ", " << p[1];
        }
    }
}

TEST(ZernikeTerm, AtThePupilEdgeAndOutsideTheSet) {
    // At (1, 0) every radial factor is 1: the cosine terms give 1, the sine
    // terms 0; piston is 1 anywhere.
    for (int k = 0; k < kZernikeTerms; ++k)
        EXPECT_NEAR(ZernikeTerm(k, 1, 0), kFringe[k].sine ? 0 : 1, 1e-15) << k;
    for (int k : {3, 8, 15, 24, 35, 36})
        EXPECT_EQ(ZernikeTerm(k, 1, 0), 1) << "radial term " << k;
    EXPECT_EQ(ZernikeTerm(0, -0.3, 0.8), 1);
    for (int k : {-1, 37, 100, -1000})
        EXPECT_EQ(ZernikeTerm(k, 0.5, 0.5), 0) << k;
    // Term 1 follows x, term 2 y.
    EXPECT_EQ(ZernikeTerm(1, 0.25, 0.5), 0.25);
    EXPECT_EQ(ZernikeTerm(2, 0.25, 0.5), 0.5);
}

TEST(ZernikeFit, RecoversEachTermAndAMix) {
    for (int k = 0; k < kZernikeTerms; ++k) {
        const double c = (k % 2 ? -0.37 : 1.25) * (k + 1);
        const Points p = Grid32([&](double x, double y) { return c * ZernikeTerm(k, x, y); });
        const ZernikeFit fit = p.fit();
        EXPECT_EQ(fit.samples, 812);
        for (int j = 0; j < kZernikeTerms; ++j)
            EXPECT_NEAR(fit.coef[static_cast<std::size_t>(j)], j == k ? c : 0, 1e-9)
                << "term " << k << " laid, term " << j << " fitted";
    }
    // All at once, a constant among them.
    auto mix = [](double x, double y) {
        double w = 0;
        for (int k = 0; k < kZernikeTerms; ++k)
            w += std::sin(1.0 + k) * ZernikeTerm(k, x, y);
        return w;
    };
    const ZernikeFit fit = Grid32(mix).fit();
    for (int k = 0; k < kZernikeTerms; ++k)
        EXPECT_NEAR(fit.coef[static_cast<std::size_t>(k)], std::sin(1.0 + k), 1e-9) << k;
    const ZernikeFit flat = Grid32([](double, double) { return -2.5; }).fit();
    for (int k = 0; k < kZernikeTerms; ++k)
        EXPECT_NEAR(flat.coef[static_cast<std::size_t>(k)], k == 0 ? -2.5 : 0, 1e-10) << k;
}

// A central obstruction of half the pupil radius: its samples carry no ray
// (and an OPD of 0), and the fit of the ring alone still gives c·Z8 back.
TEST(ZernikeFit, AnObstructedPupilFitsItsRingOnly) {
    const double c = 0.75;
    auto z8 = [&](double x, double y) { return c * ZernikeTerm(8, x, y) + 0.1; };
    const Points p = Grid32(z8, [](double x, double y) { return x * x + y * y < 0.25; });
    const ZernikeFit fit = p.fit();
    EXPECT_LT(fit.samples, 812);
    EXPECT_GT(fit.samples, 500);
    for (int k = 0; k < kZernikeTerms; ++k)
        EXPECT_NEAR(fit.coef[static_cast<std::size_t>(k)], k == 8 ? c : k == 0 ? 0.1 : 0, 1e-9)
            << k;
}

TEST(ZernikeFit, TakesTheRimAndLeavesWhatLiesBeyond) {
    // Radius 8: the point (8, 0) lies exactly on the rim.
    auto zero = [](double, double) { return 0.0; };
    struct Case {
        double x;
        bool used;
    };
    for (const Case c : {Case{8, true}, Case{8 * (1 + 1e-12), false}, Case{9, false}}) {
        Points p = Grid32(zero, [](double, double) { return false; }, 8);
        p.add(c.x, 0, 1);
        const ZernikeFit fit = p.fit();
        EXPECT_EQ(fit.samples, c.used ? 813 : 812) << c.x;
        EXPECT_EQ(fit.coef[0] != 0, c.used) << c.x;
    }
}

TEST(ZernikeFit, RefusesWhatCannotBeFitted) {
    auto one = [](double, double) { return 1.0; };
    // 36 samples for 37 terms, none at all, and a whole grid without rays.
    Points few;
    for (int i = 0; i < 36; ++i)
        few.add(std::cos(i * 0.7) * 0.1 * (i % 9 + 1), std::sin(i * 0.7) * 0.1 * (i % 9 + 1), 1);
    EXPECT_THROW(few.fit(), InputError);
    EXPECT_THROW(Points{}.fit(), InputError);
    EXPECT_THROW(Grid32(one, [](double, double) { return true; }).fit(), InputError);
    try {
        few.fit();
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("36"), std::string::npos) << e.what();
    }
    // Samples all on the x axis cannot tell a sine term from 0.
    Points line;
    for (int i = 0; i < 60; ++i)
        line.add(-9.5 + i * 0.32, 0, 1);
    EXPECT_THROW(line.fit(), MathError);
    // No radius, no pupil.
    Points grid = Grid32(one);
    for (double r : {0.0, -10.0, std::nan("")}) {
        grid.radius = r;
        EXPECT_THROW(grid.fit(), InputError) << r;
    }
}

TEST(SolveGaussJordan, SolvesWithFullPivotingAndRefusesSingularSystems) {
    // A zero on the diagonal needs the pivot search; solution (1, -2, 3).
    std::vector<double> a = {0, 2, 1, 1, 1, 1, 2, 0, 3};
    std::vector<double> b = {-1, 2, 11};
    SolveGaussJordan(a, b, 3);
    EXPECT_NEAR(b[0], 1, 1e-14);
    EXPECT_NEAR(b[1], -2, 1e-14);
    EXPECT_NEAR(b[2], 3, 1e-14);
    struct Case {
        const char* what;
        std::vector<double> a;
    };
    const Case singular[] = {
        {"all zero", {0, 0, 0, 0}},
        {"equal rows", {1, 2, 1, 2}},
        {"rows equal to rounding", {1, 2, 1, 2 + 1e-15}},
        {"not a number", {std::nan(""), 0, 0, 1}},
    };
    for (const Case& c : singular) {
        std::vector<double> m = c.a, rhs = {1, 1};
        EXPECT_THROW(SolveGaussJordan(m, rhs, 2), MathError) << c.what;
    }
    // Small but sound: a scale of its own is no singularity.
    std::vector<double> tiny = {1e-30, 0, 0, 2e-30}, rhs = {1e-30, 1e-30};
    SolveGaussJordan(tiny, rhs, 2);
    EXPECT_NEAR(rhs[0], 1, 1e-15);
    EXPECT_NEAR(rhs[1], 0.5, 1e-15);
}

// Mirrors whose wavefront is known: at the paraxial focus a sphere shows
// W040 rho^4 = W040 (Z8 / 6 + Z3 / 2 + 1 / 3); a paraboloid moved out of
// focus by d shows defocus d NA² / 2 rho^2, whose Z3 is a half of it.
TEST(ZernikeFit, MirrorsAgainstClosedFormAberrations) {
    constexpr double kWave = 0.55e-3; // mm
    const double h = 50, radius = -1000;
    WavefrontSettings s;
    s.gridSize = 32;
    s.imageDistance = radius / 2;
    {
        auto sphere = test::Mirror(radius, 0, h);
        const ZernikeFit fit = FitZernike(SampleWavefront(*sphere, s), h);
        const double w040 = std::pow(h, 4) / (4 * std::pow(std::fabs(radius), 3)) / kWave;
        EXPECT_NEAR(std::fabs(fit.coef[8]) / (w040 / 6), 1, 0.01);
        EXPECT_NEAR(std::fabs(fit.coef[3]) / (w040 / 2), 1, 0.01);
        EXPECT_GT(fit.coef[3] * fit.coef[8], 0) << "one sign for the rho^4 polynomial";
        for (int k : {1, 2, 4, 5, 6, 7})
            EXPECT_LT(std::fabs(fit.coef[static_cast<std::size_t>(k)]), 1e-9)
                << "on axis, term " << k;
    }
    auto paraboloid = test::Mirror(radius, -1, h);
    const double na = h / (std::fabs(radius) / 2);
    for (double delta : {0.05, -0.1, 0.2}) {
        WavefrontSettings out = s;
        out.imageDistance = radius / 2 + delta;
        const ZernikeFit fit = FitZernike(SampleWavefront(*paraboloid, out), h);
        EXPECT_NEAR(std::fabs(fit.coef[3]) / (std::fabs(delta) * na * na / (4 * kWave)), 1, 0.01)
            << delta;
        EXPECT_LT(std::fabs(fit.coef[8]), 0.01 * std::fabs(fit.coef[3])) << delta;
    }
}

} // namespace
} // namespace voran
