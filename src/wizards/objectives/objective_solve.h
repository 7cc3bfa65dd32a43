// The third-order pre-designs of refractor objectives: thin lenses in contact
// whose powers bring two (doublet) or three (triplet) wavelengths to one
// focus, bent so that the spherical aberration and the coma of the whole
// objective vanish. One bending solver serves both: lens A's front curvature
// follows from the coma condition as a line in one free curvature x, and the
// spherical-aberration condition is then a quadratic in x.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "wizards/common/predesign_input.h"

namespace voran {

inline constexpr std::string_view kDoubletFailure = " Data Input ERROR! ";
inline constexpr std::string_view kDoubletImpossible = "Error! impossible computation  ";
inline constexpr std::string_view kTripletSameGlass =
    "Error! Lens A and C have same Glass: third-order predesign is not possible";
inline constexpr std::string_view kTripletFailure =
    "ERROR! Third-Order computation is impossible:Check Data Input or change Glasses";

// A lens's indices at wavelength slots 1 (reference), 2 and 3.
using LensIndices = std::array<double, 3>;

// The thin-lens sums of a glass of index n.
struct GlassSums {
    double G1 = 0, G2 = 0, G3 = 0, G4 = 0, G5 = 0, G6 = 0, G7 = 0, G8 = 0;
};
GlassSums GlassSumsOf(double n);

// One lens of the bending: index at slot 1 and power (1/mm). Every lens but
// the first has the front curvature alpha + beta x (x the free curvature);
// the first's follows from the coma condition.
struct BendingLens {
    double n = 0, power = 0;
    double alpha = 0, beta = 1;
};

struct Bending {
    double x = 0;                   // the free curvature, 1/mm
    double c1 = 0;                  // lens A's front curvature, 1/mm
    double K = 0, J = 0;            // the coma line c1 = K - J x
    std::vector<double> curvatures; // each lens's total curvature power / (n - 1)
    double a = 0, b = 0, c = 0;     // the quadratic a x^2 + b x + c = 0, weighted
};

// The bending quadratic has no real root.
class NegativeDiscriminantError : public MathError {
public:
    NegativeDiscriminantError() : MathError(MathFailure::Domain, "the bending has no real root") {}
};

// Solves the bending of thin lenses in contact, object at infinity, ray
// height D/2. Every spherical-aberration term carries the weight y^4 / u'
// (u' the final slope) and every coma term -10 y^2; the root is the minus one
// for a positive lens A and the plus one for a negative. Throws MathError
// (a diameter or a power of 0, a zero coefficient a, an overflow; a
// PredesignInputError naming the diameter for the first) and
// NegativeDiscriminantError when the quadratic has no real root.
Bending SolveBending(double diameter, const std::vector<BendingLens>& lenses);

struct ObjectiveSolution {
    std::vector<double> powers;     // phiA, phiB (, phiC), 1/mm
    std::vector<double> curvatures; // cA, cB (, cC): total curvatures, 1/mm
    std::vector<double> radii;      // R1..R4 (R1..R6), mm, 3 decimals
    // The bars' bases: phiB/phiA (, phiC/phiB); R3/R2 (, R5/R4) of the
    // rounded radii.
    std::vector<double> powerRatios, radiusRatios;
    double totalPower = 0; // 1/F
    // Lens X's focal length 1/phiX, mm.
    double focalLength(std::size_t lens) const { return 1 / powers.at(lens); }
};

// A solution, or the message its designer shows (no solution then) and the
// arithmetic failure behind it, if one was.
struct ObjectiveCalculation {
    std::optional<ObjectiveSolution> solution;
    std::string_view message;
    std::optional<PredesignInputError> failure;
};

// Lens A (surfaces 1, 2) and lens B (3, 4): focal length F and diameter D
// (mm), indices at slots 1..3. The power split takes V = (n1 - 1)/(n3 - n2)
// of each glass. Crown in front (phiA > 0) or flint in front (phiA < 0).
ObjectiveCalculation SolveAplanaticDoublet(double F, double D, const LensIndices& A,
                                           const LensIndices& B);

// Lenses A (1, 2), B (3, 4) and C (5, 6), B and C cemented (R5 = R4): the
// powers bring slots 1, 2 and 3 to one focus; the bendings of A and B are
// solved, C follows from the cemented face. Lenses A and C of one slot-1
// index are refused with kTripletSameGlass.
ObjectiveCalculation SolveApochromaticTriplet(double F, double D, const LensIndices& A,
                                              const LensIndices& B, const LensIndices& C);

} // namespace voran
