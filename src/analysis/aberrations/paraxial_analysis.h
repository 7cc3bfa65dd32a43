// The paraxial analysis of a committed design at wavelength slot 1: the
// paraxial marginal and chief rays with their angles of incidence and
// third-order factors, the first-order data ("Paraxial SETUP"), and the
// third-order surface contributions of spherical aberration, coma,
// astigmatism, distortion and Petzval curvature with the contributions of
// each aspheric deformation, as Seidel coefficients or divided into
// longitudinal or transverse aberrations. Pure computations; the paraxial
// window prints what they return.
#pragma once

#include <array>
#include <vector>

#include "model/first_order.h"
#include "model/paraxial_trace.h"

namespace voran {

// Per-surface values, indexed by surface number (elements 1..N used).
using SurfaceValues = std::array<double, 103>;

struct ParaxialAnalysisTrace {
    int surfaces = 0;
    IndexColumn n{};             // slot 1, n[0] = 1 (object space)
    ParaxialRay marginal, chief; // y, u and ybar, ubar
    SurfaceValues i{}, ibar{};   // paraxial angles of incidence, y/R + u (radians)
    SurfaceValues B{}, Bbar{};   // (n/n' - 1) n y (u' + i), and for the chief ray
    SurfaceValues G{};           // fourth-order deformation; 0 but on CONIC and HIGH-ORDER
    double H = 0;                // Lagrange invariant u1 ybar1 - y1 ubar1 (mm rad)
    double fieldDegrees = 0;     // the half-field angle the chief ray uses
};

// The half-field angle a chief ray takes: the one of larger magnitude, a
// tie taking Y. Degrees.
double FieldInUse(FieldAngles angles);

// Where the paraxial chief ray starts so that it passes the centre of the
// entrance pupil: its height at surface 1 and object-space slope, from the
// half-field angle `fieldDegrees` (object at infinity) or from the top of a
// finite object `objectHeight` high. Throws MathError for an entrance pupil
// in the object plane.
struct ParaxialStart {
    double y = 0, u = 0;
};
ParaxialStart ChiefRayStart(const Design& d, double fieldDegrees, double objectHeight);

// Traces the marginal ray (from the rim of the entrance beam, from the axial
// object point for a finite object) and the chief ray (through the centre of
// the entrance pupil, from the field angle of larger magnitude, a tie taking
// Y, or from the top of a finite object). `objectHeightBox` is the number in
// the lens-data window's object-height box.
// Refuses with InputError("Enter Half-field angle!") for an object at
// infinity without a field angle, and InputError("Enter Object Height!") for
// a finite object whose box reads 0. Throws MathError for an index of 0, an
// entrance pupil in the object plane or an overflow. `d` is only read.
ParaxialAnalysisTrace TraceParaxialAnalysis(const Design& d, FieldAngles angles,
                                            double objectHeightBox);

// An image-space marginal slope of exactly 0 (afocal) taken as 1e-8, so
// that what divides by it gives very large numbers rather than failing.
double FinalMarginalSlope(const ParaxialAnalysisTrace& t);

// The "IMAGE" row of the ray-trace table: both rays carried from the last
// surface to the Gaussian image plane -y[N]/u[N+1] behind it (u[N+1] as
// FinalMarginalSlope gives it).
struct ParaxialImageRow {
    double marginalHeight = 0, marginalSlope = 0; // height a rounding residue from 0
    double chiefHeight = 0, chiefSlope = 0;       // the paraxial image height
};
ParaxialImageRow ImageRow(const ParaxialAnalysisTrace& t);

// First-order data, mm unless noted.
struct ParaxialSetup {
    bool finite = false;
    double objectDistance = 0;   // finite object
    double halfFieldY = 0;       // the Y box, degrees (object at infinity)
    double objectHeight = 0;     // finite object
    double focalLength = 0;      // -y1/(|n'| u') at infinity; the committed one for a finite object
    double magnification = 0;    // n0 u1 / (nN u'); 0 at infinity
    double imageDistance = 0;    // -y[N]/u' at infinity; the committed back focus otherwise
    double imageHeight = 0;      // ybar[N] - ubar' y[N]/u'
    double fNumber = 0;          // (-y1/(|n'| u')) / (2 y1)
    double lagrange = 0;         // H
    double entrancePupil = 0;    // from the first surface: -EntrancePupilPos
    double exitPupil = 0;        // from the last surface: -ybar[N]/ubar'
    double entranceDiameter = 0; // 2 EntranceBeamRadius
    double exitDiameter = 0;     // (ubar1/(|n'| ubar')) 2 EntranceBeamRadius
    bool flatPetzval = false;    // the Petzval sum is exactly 0
    double petzvalRadius = 0;    // 1/(nN S/H^2) otherwise
};
// Throws MathError for an entrance beam of 0 or an image-space chief slope of 0.
ParaxialSetup ComputeParaxialSetup(const Design& d, const ParaxialAnalysisTrace& t,
                                   FieldAngles angles);

// The three tables of third-order contributions.
enum class ThirdOrderTable { Seidel, Longitudinal, Transverse };

enum ThirdOrderColumn { kSpherical = 0, kComa, kAstigmatism, kDistortion, kPetzval };

struct ThirdOrderRow {
    int surface = 0;
    std::array<double, 5> term{};  // the Seidel terms of the surface
    std::array<double, 5> shown{}; // term / divisor
    bool aspheric = false;         // a CONIC or HIGH-ORDER surface
    std::array<double, 4> asph{};  // -8 G (n' - n) y^(4-j) ybar^j
    std::array<double, 4> asphShown{};
};

struct ThirdOrderResult {
    ThirdOrderTable table = ThirdOrderTable::Seidel;
    double divisor = 1; // 1; 2 nN u'^2; 2 nN u'
    std::vector<ThirdOrderRow> rows;
    std::array<double, 5> sum{};    // each column with its aspheric contributions
    std::array<double, 5> sumRow{}; // the "[ SUM ]" row as the table shows it
};

// Throws MathError for an index of 0 or an overflow.
ThirdOrderResult ComputeThirdOrder(const Design& d, const ParaxialAnalysisTrace& t,
                                   ThirdOrderTable table);

} // namespace voran
