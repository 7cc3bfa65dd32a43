// The 37 Zernike polynomials of the Fringe set and the least-squares fit of
// a sampled wavefront to them. The terms are not normalised to unit RMS:
// every radial factor is 1 at the pupil edge, so a coefficient is the peak
// value of its term there. Term k is Fringe number k + 1.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace voran {

struct WavefrontSample;

constexpr int kZernikeTerms = 37;
using ZernikeTermValues = std::array<double, kZernikeTerms>;

// Term k (0..36) at the normalised pupil point (x, y) (x = r cos t,
// y = r sin t); 0 for any other k. Term 1 varies with x, term 2 with y.
double ZernikeTerm(int k, double x, double y);
// All 37 terms at (x, y), term k in element k.
void ZernikeTerms(double x, double y, ZernikeTermValues& terms);

// Solves A c = b by Gauss-Jordan elimination with full pivoting. `a` holds
// the n x n matrix row by row and is left as the elimination leaves it; `b`
// holds the right-hand side and receives c. A pivot whose magnitude is not
// above `relativePivot` times the largest magnitude of A throws
// MathError(DivisionByZero): the system is singular or too nearly so for its
// solution to mean anything. Among equal largest candidates the last in
// row-then-column order is the pivot.
void SolveGaussJordan(std::vector<double>& a, std::vector<double>& b, int n,
                      double relativePivot = 1e-11);

struct ZernikeFit {
    ZernikeTermValues coef{}; // in the unit of the fitted values
    int samples = 0;          // samples that entered the fit
};

// Least-squares fit of the 37 terms to the values `w` at the pupil points
// (x, y), mm, over the points flagged in `valid` that lie inside the pupil
// of radius `radius` (x² + y² <= radius², the rim included); each point is
// normalised by the radius. A point without a ray (vignetted, obstructed)
// takes no part, whatever its value. Throws InputError for a radius that is
// not above 0 or for fewer than 37 points in the fit, MathError for normal
// equations that cannot tell the terms apart. Any number of points.
ZernikeFit FitZernike(std::span<const double> x, std::span<const double> y,
                      std::span<const double> w, std::span<const std::uint8_t> valid,
                      double radius);
// A sampled wavefront fitted in waves of its wavelength.
ZernikeFit FitZernike(const WavefrontSample& sample, double radius);

} // namespace voran
