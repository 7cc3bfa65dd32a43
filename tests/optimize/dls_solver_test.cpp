// The damped least-squares step against closed forms and against the
// explicit Gauss-Jordan inverse of the damped normal matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/errors.h"
#include "optimize/dls_solver.h"

namespace voran {
namespace {

// The damped matrix's inverse by Gauss-Jordan on [B | I], pivoting on the
// diagonal in order, then δ = -B⁻¹ g: the textbook route, for comparison.
std::vector<double> ByExplicitInverse(const NormalSystem& s, double lambda) {
    const int n = s.A.rows;
    Matrix c(n, 2 * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            c(i, j) = s.A(i, j) * (i == j ? 1 + lambda : 1);
        c(i, i + n) = 1;
    }
    for (int p = 0; p < n; ++p) {
        const double pivot = c(p, p);
        for (int j = 0; j < 2 * n; ++j)
            c(p, j) /= pivot;
        for (int i = 0; i < n; ++i) {
            if (i == p) continue;
            const double f = c(i, p);
            for (int j = 0; j < 2 * n; ++j)
                c(i, j) -= f * c(p, j);
        }
    }
    std::vector<double> d(static_cast<std::size_t>(n), 0.0);
    for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l)
            d[static_cast<std::size_t>(k)] -= c(k, l + n) * s.g[static_cast<std::size_t>(l)];
    return d;
}

Matrix RandomJacobian(int m, int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    Matrix j(m, n);
    for (double& v : j.a)
        v = u(rng);
    return j;
}

TEST(DampedSolve, OneVariableIsMinusGOverTheDampedDiagonal) {
    for (const double lambda : {0.0, 1e-5, 0.3, 1e4}) {
        NormalSystem s{Matrix(1, 1), {0.8}};
        s.A(0, 0) = 2.5;
        const std::vector<double> d = DampedSolve(s, lambda);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_DOUBLE_EQ(d[0], -0.8 / ((1 + lambda) * 2.5)) << lambda;
    }
    EXPECT_TRUE(DampedSolve(NormalSystem{}, 0.1).empty()); // no variable, no step
}

TEST(DampedSolve, ADiagonalMatrixStepsEachVariableOnItsOwn) {
    NormalSystem s{Matrix(4, 4), {1, -2, 0.5, 3}};
    const double diag[] = {2, 0.5, 8, 1};
    for (int i = 0; i < 4; ++i)
        s.A(i, i) = diag[i];
    const std::vector<double> d = DampedSolve(s, 0.25);
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(d[static_cast<std::size_t>(k)],
                         -s.g[static_cast<std::size_t>(k)] / (1.25 * diag[k]));
}

// Undamped, the step solves the linear least-squares problem: the
// linearised residual f + J δ is orthogonal to every column of J.
TEST(DampedSolve, UndampedIsTheGaussNewtonStep) {
    const Matrix J = RandomJacobian(12, 5, 7);
    std::vector<double> f(12);
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = std::sin(static_cast<double>(i));
    const NormalSystem s = NormalEquations(J, f);
    const std::vector<double> d = DampedSolve(s, 0);
    for (int k = 0; k < 5; ++k) {
        double dot = 0;
        for (int i = 0; i < 12; ++i) {
            double r = f[static_cast<std::size_t>(i)];
            for (int l = 0; l < 5; ++l)
                r += J(i, l) * d[static_cast<std::size_t>(l)];
            dot += J(i, k) * r;
        }
        EXPECT_NEAR(dot, 0, 1e-12) << k;
    }
}

TEST(DampedSolve, AgreesWithTheExplicitInverse) {
    struct Case {
        int m, n;
        double lambda;
    };
    for (const Case c : {Case{30, 8, 1e-5}, Case{250, 40, 0.01}, Case{10, 10, 1.0}}) {
        const Matrix J = RandomJacobian(c.m, c.n, static_cast<unsigned>(c.n));
        std::vector<double> f(static_cast<std::size_t>(c.m));
        for (std::size_t i = 0; i < f.size(); ++i)
            f[i] = std::cos(0.3 * static_cast<double>(i));
        const NormalSystem s = NormalEquations(J, f);
        const std::vector<double> d = DampedSolve(s, c.lambda);
        const std::vector<double> e = ByExplicitInverse(s, c.lambda);
        double scale = 0;
        for (const double v : e)
            scale = std::max(scale, std::fabs(v));
        for (std::size_t k = 0; k < d.size(); ++k)
            EXPECT_NEAR(d[k], e[k], 1e-12 * scale) << c.n << " " << k;
    }
}

TEST(NormalEquations, SumTheRowsOfAKnownJacobian) {
    Matrix J(3, 2);
    const double v[3][2] = {{1, 2}, {0, 1}, {3, -1}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k)
            J(i, k) = v[i][k];
    const std::vector<double> f = {1, 2, -1};
    const NormalSystem s = NormalEquations(J, f);
    EXPECT_EQ(s.A(0, 0), 10);
    EXPECT_EQ(s.A(0, 1), -1);
    EXPECT_EQ(s.A(1, 0), -1);
    EXPECT_EQ(s.A(1, 1), 6);
    EXPECT_EQ(s.g[0], -2);
    EXPECT_EQ(s.g[1], 5);
    EXPECT_THROW(NormalEquations(J, std::vector<double>{1, 2}), IndexError);
}

TEST(DampedSolve, AZeroPivotThrows) {
    // The second variable moves no row: its column, and its pivot, are 0.
    Matrix J(3, 2);
    J(0, 0) = 1, J(1, 0) = 2, J(2, 0) = -1;
    const NormalSystem s = NormalEquations(J, std::vector<double>{1, 1, 1});
    EXPECT_THROW(DampedSolve(s, 0.1), MathError);
    // Two equal columns undamped: the second pivot vanishes.
    Matrix K(2, 2);
    K(0, 0) = K(0, 1) = 1;
    K(1, 0) = K(1, 1) = 2;
    EXPECT_THROW(DampedSolve(NormalEquations(K, std::vector<double>{1, 0}), 0), MathError);
}

} // namespace
} // namespace voran
