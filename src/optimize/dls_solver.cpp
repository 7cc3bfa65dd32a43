/*
 * Builds the normal equations of a linearised least-squares problem and solves them for a damped
 * step. NormalEquations adds up A and g one Jacobian row at a time. DampedSolve eliminates on its
 * own copy of A, so one system can be solved again with another lambda. Neither keeps state
 * between calls.
 */
#include "optimize/dls_solver.h"

#include <cmath>
#include <string>

#include "common/errors.h"

namespace voran {

NormalSystem NormalEquations(const Matrix& J, std::span<const double> f) {
    if (static_cast<int>(f.size()) != J.rows)
        throw IndexError(static_cast<long>(f.size()), J.rows, J.rows);
    const int m = J.rows, n = J.cols;
    NormalSystem s{Matrix(n, n), std::vector<double>(static_cast<std::size_t>(n), 0.0)};
    for (int i = 0; i < m; ++i) {
        // data() + offset: a Jacobian without variables has no element to index.
        const double* row = J.a.data() + static_cast<std::size_t>(i) * n;
        const double fi = f[static_cast<std::size_t>(i)];
        for (int k = 0; k < n; ++k) {
            const double jk = row[k];
            s.g[static_cast<std::size_t>(k)] += jk * fi;
            // This index needs n > 0, which holds inside the loop; the row pointer above is formed
            // even when n is 0.
            double* ak = &s.A.a[static_cast<std::size_t>(k) * n];
            for (int l = 0; l < n; ++l)
                ak[l] += jk * row[l];
        }
    }
    return s;
}

std::vector<double> DampedSolve(const NormalSystem& s, double lambda) {
    const int n = s.A.rows;
    if (s.A.cols != n || static_cast<int>(s.g.size()) != n)
        throw IndexError(static_cast<long>(s.g.size()), n, n);
    Matrix B = s.A;
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Scaling leaves a zero diagonal at zero whatever lambda is. A diagonal of 4 with lambda
        // 0.5 becomes 6.
        B(i, i) *= 1 + lambda;
        x[static_cast<std::size_t>(i)] = -s.g[static_cast<std::size_t>(i)];
    }
    // Forward elimination on the diagonal, in order: the damped matrix is
    // positive definite whenever the damping is, so no row is exchanged.
    for (int p = 0; p < n; ++p) {
        const double pivot = B(p, p);
        // A NaN pivot fails the finite test and is reported as Overflow.
        if (pivot == 0 || !std::isfinite(pivot))
            throw MathError(pivot == 0 ? MathFailure::DivisionByZero : MathFailure::Overflow,
                            "pivot " + std::to_string(p + 1) + " of the damped normal equations");
        double* rp = &B.a[static_cast<std::size_t>(p) * n];
        for (int i = p + 1; i < n; ++i) {
            double* ri = &B.a[static_cast<std::size_t>(i) * n];
            const double factor = ri[p] / pivot;
            if (factor == 0) continue;
            for (int j = p; j < n; ++j)
                ri[j] -= factor * rp[j];
            x[static_cast<std::size_t>(i)] -= factor * x[static_cast<std::size_t>(p)];
        }
    }
    // Runs from the last row up because row i needs the finished x of the rows after it. B(i, i)
    // passed the pivot test above.
    for (int i = n - 1; i >= 0; --i) {
        double v = x[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < n; ++j)
            v -= B(i, j) * x[static_cast<std::size_t>(j)];
        v /= B(i, i);
        if (!std::isfinite(v)) throw MathError(MathFailure::Overflow, "damped step");
        x[static_cast<std::size_t>(i)] = v;
    }
    return x;
}

} // namespace voran
