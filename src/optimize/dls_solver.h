// The damped least-squares step: from the Jacobian J of a merit vector f,
// the normal equations A = JᵀJ, g = Jᵀf, and for a damping λ the step δ of
// (A + λ diag A) δ = -g (Marquardt's multiplicative damping), which
// minimises the damped linearised sum of squares of f + J δ.
#pragma once

#include <span>
#include <vector>

namespace voran {

// A dense matrix, row-major, indexed from 0.
struct Matrix {
    int rows = 0, cols = 0;
    std::vector<double> a;

    Matrix() = default;
    Matrix(int r, int c) : rows(r), cols(c), a(static_cast<std::size_t>(r) * c, 0.0) {}
    double& operator()(int i, int j) { return a[static_cast<std::size_t>(i) * cols + j]; }
    double operator()(int i, int j) const { return a[static_cast<std::size_t>(i) * cols + j]; }
};

struct NormalSystem {
    Matrix A;              // n x n, JᵀJ
    std::vector<double> g; // n, Jᵀf
};

// A and g from the m x n Jacobian and the m merit rows, each sum taken in
// row order. Throws IndexError when `merit` has not m rows.
NormalSystem NormalEquations(const Matrix& jacobian, std::span<const double> merit);

// The step for damping `lambda` (>= 0; 0 gives the Gauss-Newton step), by
// elimination pivoting on the diagonal in order without row exchanges, then
// back substitution: O(n³). Throws MathError on a zero pivot (a damping of
// 0 with dependent columns, a variable no row depends on) or an overflow.
std::vector<double> DampedSolve(const NormalSystem& system, double lambda);

} // namespace voran
