#include "model/kernel.h"

#include <cmath>

namespace voran {

namespace {
constexpr double kAsphereTolerance = 1e-8; // mm along the ray
constexpr double kMeridionalTolerance = 1e-8;
} // namespace

std::array<double, 3> FieldDirection(double angleY, double angleX) {
    const double sy = std::sin(angleY), cy = std::cos(angleY);
    const double sx = std::sin(angleX), cx = std::cos(angleX);
    const double d = std::sqrt(sy * sy * cx * cx + cy * cy);
    return {sx * cy / d, cx * sy / d, cx * cy / d};
}

Kernel::Kernel(const Design& design) : design_(design), n_(design.SurfaceCount) {
    if (n_ < 0 || n_ > 101) throw IndexError(n_, 0, 101);
    for (int i = 0; i <= 125; ++i) {
        Frame& f = frames_[static_cast<std::size_t>(i)];
        f.decX = design.DecenterX[i];
        f.decY = design.DecenterY[i];
        const double a = design.TraceTiltA[i], b = design.TraceTiltB[i];
        f.tiltA = a != 0;
        f.tiltB = b != 0;
        if (f.tiltA) f.cosA = std::cos(a), f.sinA = std::sin(a);
        if (f.tiltB) f.cosB = std::cos(b), f.sinB = std::sin(b);
        const float order = design.TiltOrder[i];
        f.order = order == 0 || order == 1 ? 1 : order == 2 ? 2 : 0;
    }
    for (int i = 1; i <= n_; ++i) {
        Surface& s = surfaces_[static_cast<std::size_t>(i)];
        s.radius = design.Radius[i];
        s.curvature = s.radius == 0 ? 0 : 1 / s.radius;
        s.distBefore = i == 1 ? 0 : design.Thickness[i - 1];
        s.conic = design.Conic[i];
        s.a4 = design.CoefA4[i];
        s.a6 = design.CoefA6[i];
        s.a8 = design.CoefA8[i];
        s.halfDiameter = design.HalfDiameter[i].toNumber();
        const float type = design.SurfaceType[i];
        s.type = type == 1 ? 1 : type == 2 ? 2 : type == 3 ? 3 : type == 4 ? 4 : (type < 4 ? 0 : 5);
        // The mirror test always uses slot 1: every column has the same signs.
        const double before = i == 1 ? 1.0 : design.SurfaceIndexWL1[i - 1];
        s.reflects = (before < 0) != (design.SurfaceIndexWL1[i] < 0) && before != 0 &&
                     design.SurfaceIndexWL1[i] != 0;
    }
    UseIndexSlot(1);
}

[[noreturn]] void Kernel::fail(RayFailure kind) const { throw RayError(kind, CurSurface); }

[[noreturn]] void Kernel::failMath(MathFailure kind, const char* what) const {
    throw MathError(kind, what, CurSurface);
}

// ---------------------------------------------------------------- frames

void Kernel::rotateA(const Frame& f, double base) {
    const double zeta = RayZ - base, y = RayY, m = RayM;
    RayY = y * f.cosA + zeta * f.sinA;
    RayZ = base + (zeta * f.cosA - y * f.sinA);
    RayM = m * f.cosA + RayN * f.sinA;
    RayN = RayN * f.cosA - m * f.sinA;
}

void Kernel::rotateB(const Frame& f, double base) {
    const double zeta = RayZ - base, x = RayX, l = RayL;
    RayX = x * f.cosB - zeta * f.sinB;
    RayZ = base + (zeta * f.cosB + x * f.sinB);
    RayL = l * f.cosB - RayN * f.sinB;
    RayN = RayN * f.cosB + l * f.sinB;
}

void Kernel::enterFrame(const Frame& f) {
    if (!f.tiltA && !f.tiltB) {
        RayX -= f.decX;
        RayY -= f.decY;
        return;
    }
    if (f.order == 1) {
        RayX -= f.decX;
        RayY -= f.decY;
        if (f.tiltA) rotateA(f, CurDistance);
        if (f.tiltB) rotateB(f, CurDistance);
    } else if (f.order == 2) {
        if (f.tiltB) rotateB(f, CurDistance);
        if (f.tiltA) rotateA(f, CurDistance);
        RayX -= f.decX;
        RayY -= f.decY;
    }
}

void Kernel::EnterSurfaceFrame(int i) {
    if (i < 0 || i > 125) throw IndexError(i, 0, 125);
    CurSurface = i;
    enterFrame(frames_[static_cast<std::size_t>(i)]);
}

void Kernel::EnterImageFrame() { EnterSurfaceFrame(n_ + 1); }

void Kernel::LeaveSurfaceFrame(int i) {
    if (i < 0 || i > 125) throw IndexError(i, 0, 125);
    const Frame& f = frames_[static_cast<std::size_t>(i)];
    if (f.order == 1) {
        if (f.tiltA) rotateA(f, 0);
        if (f.tiltB) rotateB(f, 0);
    } else if (f.order == 2) {
        if (f.tiltB) rotateB(f, 0);
        if (f.tiltA) rotateA(f, 0);
    }
}

// ---------------------------------------------------------------- vector trace

void Kernel::RefractSphere() {
    if (CurIndexAfter == 0) failMath(MathFailure::DivisionByZero, "index 0 after the surface");
    sphereStep(CurRadius == 0 ? 0 : 1 / CurRadius, CurIndexBefore / CurIndexAfter);
}

// Snell's law in vector form at a sphere of curvature c: r' = mu r + g n.
void Kernel::sphereStep(double c, double mu) {
    if (RayN == 0) failMath(MathFailure::DivisionByZero, "ray parallel to the vertex plane");
    const double k = (CurDistance - RayZ) / RayN;
    const double x0 = RayX + k * RayL, y0 = RayY + k * RayM;
    const double f = c * (x0 * x0 + y0 * y0);
    const double g0 = RayN - c * (RayL * x0 + RayM * y0);
    SphereDiscriminant = g0 * g0 - c * f;
    if (!(SphereDiscriminant >= 0)) fail(RayFailure::NoIntersection);
    const double s = std::sqrt(SphereDiscriminant); // cosine of the incidence angle
    const double den = g0 + s;
    if (den == 0) failMath(MathFailure::DivisionByZero, "ray meets the surface from behind");
    const double t = f / den;
    RayX = x0 + RayL * t;
    RayY = y0 + RayM * t;
    RayZ = RayN * t;
    RefractionRadicand = 1 - mu * mu * (1 - s * s);
    if (!(RefractionRadicand >= 0)) fail(RayFailure::TotalInternalReflection);
    const double g = std::sqrt(RefractionRadicand) - mu * s;
    RayN = mu * RayN - g * (c * RayZ - 1);
    RayM = mu * RayM - g * c * RayY;
    RayL = mu * RayL - g * c * RayX;
}

void Kernel::RefractAsphere() {
    if (CurIndexAfter == 0) failMath(MathFailure::DivisionByZero, "index 0 after the surface");
    if (RayN == 0) failMath(MathFailure::DivisionByZero, "ray parallel to the vertex plane");
    const double mu = CurIndexBefore / CurIndexAfter;
    const double k = (RayZ - CurDistance) / RayN;
    RayZ = 0;
    RayY -= RayM * k;
    RayX -= RayL * k;
    const double c = CurRadius == 0 ? 0 : 1 / CurRadius;
    const double kc2 = (CurConic + 1) * c * c;
    const double a4 = CurA4, a6 = CurA6, a8 = CurA8;
    double nx = 0, ny = 0, nz = 1;
    bool converged = false;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double h2 = RayX * RayX + RayY * RayY;
        const double arg = 1 - kc2 * h2;
        if (!(arg >= 0)) fail(RayFailure::NoIntersection);
        const double s = std::sqrt(arg);
        const double z = c * h2 / (1 + s) + h2 * h2 * (a4 + h2 * (a6 + h2 * a8));
        const double e = c + s * h2 * (4 * a4 + h2 * (6 * a6 + h2 * 8 * a8));
        nx = -RayX * e;
        ny = -RayY * e;
        nz = s;
        const double den = RayL * nx + RayM * ny + RayN * nz;
        if (den == 0) failMath(MathFailure::DivisionByZero, "ray tangent to the asphere");
        const double delta = (z - RayZ) * s / den;
        RayX += RayL * delta;
        RayY += RayM * delta;
        RayZ += RayN * delta;
        if (std::fabs(delta) <= kAsphereTolerance) {
            converged = true;
            break;
        }
    }
    if (!converged) fail(RayFailure::NoConvergence);
    const double q = nx * nx + ny * ny + nz * nz;
    const double d = RayL * nx + RayM * ny + RayN * nz;
    AsphereRadicand = mu * mu * d * d + (1 - mu * mu) * q;
    if (!(AsphereRadicand >= 0)) fail(RayFailure::TotalInternalReflection);
    const double gamma = (std::sqrt(AsphereRadicand) - mu * d) / q;
    RayN = mu * RayN + gamma * nz;
    RayM = mu * RayM + gamma * ny;
    RayL = mu * RayL + gamma * nx;
}

// ---------------------------------------------------------------- meridional trace

namespace {
// Arc sine of a ray angle's sine; |s| >= 1 means the ray misses (or is
// totally reflected), reported as `kind`.
inline bool SafeAsin(double s, double& angle) {
    const double r = 1 - s * s;
    if (!(r > 0)) return false;
    angle = std::atan(s / std::sqrt(r));
    return true;
}
} // namespace

void Kernel::MeridionalSphereStep() {
    if (CurRadius == 0) failMath(MathFailure::DivisionByZero, "plane given with radius 0");
    if (CurIndexAfter == 0) failMath(MathFailure::DivisionByZero, "index 0 after the surface");
    const double q = MerQ, u = MerU;
    const double sinI = q / CurRadius + std::sin(u);
    const double sinI2 = CurIndexBefore / CurIndexAfter * sinI;
    double i1 = 0, i2 = 0;
    if (!SafeAsin(sinI, i1)) fail(RayFailure::NoIntersection);
    if (!SafeAsin(sinI2, i2)) fail(RayFailure::TotalInternalReflection);
    const double u2 = u - i1 + i2;
    const double den = std::cos(u) + std::cos(i1);
    if (den == 0) failMath(MathFailure::DivisionByZero, "meridional ray reversed");
    MerUPrime = u2;
    MerQNext = q * (std::cos(u2) + std::cos(i2)) / den;
    MerQ = MerQNext + CurDistance * std::sin(u2);
    MerU = u2;
}

void Kernel::MeridionalAsphereStep() {
    if (CurIndexAfter == 0) failMath(MathFailure::DivisionByZero, "index 0 after the surface");
    const double c = CurRadius == 0 ? 0 : 1 / CurRadius;
    const double kc2 = (CurConic + 1) * c * c;
    const double a4 = MerA4, a6 = MerA6, a8 = MerA8;
    const double q = MerQ, u = MerU, cosU = std::cos(u), sinU = std::sin(u);
    double y = q, z = 0, slope = 0;
    bool converged = false;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double y2 = y * y;
        const double arg = 1 - kc2 * y2;
        if (!(arg > 0)) fail(RayFailure::NoIntersection);
        const double s = std::sqrt(arg);
        z = c * y2 / (1 + s) + y2 * y2 * (a4 + y2 * (a6 + y2 * a8));
        slope = c * y / s + y * y2 * (4 * a4 + y2 * (6 * a6 + y2 * 8 * a8));
        const double r = (y * cosU - z * sinU) - q;
        const double den = cosU - slope * sinU;
        if (den == 0)
            failMath(MathFailure::DivisionByZero, "meridional ray tangent to the asphere");
        y -= r / den;
        if (std::fabs(r) < kMeridionalTolerance) {
            converged = true;
            break;
        }
    }
    if (!converged) fail(RayFailure::NoConvergence);
    const double i1 = u + std::atan(slope);
    double i2 = 0;
    if (!SafeAsin(CurIndexBefore / CurIndexAfter * std::sin(i1), i2))
        fail(RayFailure::TotalInternalReflection);
    const double u2 = u - i1 + i2;
    MerUPrime = u2;
    MerQNext = y * std::cos(u2) - z * std::sin(u2);
    RayY = y;
    MerQ = MerQNext + CurDistance * std::sin(u2);
    MerU = u2;
}

// ---------------------------------------------------------------- whole system

void Kernel::UseIndexSlot(int slot, bool single) {
    index_[0] = 1;
    for (int i = 1; i <= n_; ++i) {
        const double n = design_.index(slot, i);
        index_[static_cast<std::size_t>(i)] =
            single ? static_cast<double>(static_cast<float>(n)) : n;
    }
}

void Kernel::UseIndexColumn(const std::array<double, 103>& column) {
    index_ = column;
    index_[0] = 1;
}

void Kernel::StartRay(double x, double y, const RayTraceOptions& opt) {
    RayVignetted = 0;
    OpticalPath = 0;
    ObjectPath = 0;
    RayX = x;
    RayY = y;
    RayZ = 0;
    const double objectDistance = design_.ObjectDistance;
    const double pupil = design_.EntrancePupilPos;
    if (objectDistance == 0) {
        RayL = opt.fieldL;
        RayM = opt.fieldM;
        RayN = opt.fieldN;
    } else {
        const double height = opt.axialObject ? opt.objectHeight : design_.ObjectHeight;
        const double dz = objectDistance - pupil;
        const double dy = y - height;
        const double len = std::sqrt(x * x + dy * dy + dz * dz);
        if (len == 0) failMath(MathFailure::DivisionByZero, "object point in the pupil plane");
        RayL = x / len;
        RayM = dy / len;
        RayN = dz / len;
        if (opt.trackPath) {
            if (RayN == 0)
                failMath(MathFailure::DivisionByZero, "ray parallel to the object plane");
            ObjectPath = objectDistance / RayN; // object point to the first vertex plane
        }
    }
    if (pupil != 0) {
        // From the pupil plane to the vertex plane of surface 1.
        CurSurface = 0;
        CurRadius = 0;
        CurDistance = pupil;
        CurIndexBefore = CurIndexAfter = 1;
        sphereStep(0, 1);
    }
}

template <bool Vignetting, bool TrackPath> void Kernel::traceSurfaces(double margin) {
    for (int i = 1; i <= n_; ++i) {
        const Surface& s = surfaces_[static_cast<std::size_t>(i)];
        const Frame& f = frames_[static_cast<std::size_t>(i)];
        CurSurface = i;
        CurRadius = s.radius;
        CurDistance = s.distBefore;
        CurIndexBefore = index_[static_cast<std::size_t>(i - 1)];
        CurIndexAfter = index_[static_cast<std::size_t>(i)];
        CurSurfaceType = s.type;
        enterFrame(f);
        const double z0 = RayZ, n0 = RayN;
        bool stepped = true;
        if (s.type == 1 || s.type == 4) {
            if (CurIndexAfter == 0)
                failMath(MathFailure::DivisionByZero, "index 0 after the surface");
            sphereStep(s.curvature, CurIndexBefore / CurIndexAfter);
        } else if (s.type == 2 || s.type == 3) {
            CurConic = s.conic;
            CurA4 = s.a4;
            CurA6 = s.a6;
            CurA8 = s.a8;
            RefractAsphere();
        } else {
            stepped = false;
        }
        if constexpr (TrackPath) {
            // The segment from where the ray stood (in this surface's frame)
            // to its intersection, in the medium before the surface.
            if (stepped) {
                if (n0 == 0)
                    failMath(MathFailure::DivisionByZero, "ray parallel to the vertex plane");
                OpticalPath += CurIndexBefore * (CurDistance - z0 + RayZ) / n0;
            }
        }
        if (s.reflects && (f.tiltA || f.tiltB)) LeaveSurfaceFrame(i);
        if constexpr (Vignetting) {
            const double rho2 = RayX * RayX + RayY * RayY;
            if (s.type < 4) {
                const double limit = s.halfDiameter + margin;
                if (limit < 0 || rho2 > limit * limit) RayVignetted = 1;
            } else if (s.type == 4) {
                if (s.halfDiameter > 0 && rho2 < s.halfDiameter * s.halfDiameter) RayVignetted = 1;
            }
        }
    }
}

void Kernel::TraceSurfaces(const RayTraceOptions& opt) {
    if (opt.vignetting) {
        if (opt.trackPath)
            traceSurfaces<true, true>(opt.vignettingMargin);
        else
            traceSurfaces<true, false>(opt.vignettingMargin);
    } else {
        if (opt.trackPath)
            traceSurfaces<false, true>(0);
        else
            traceSurfaces<false, false>(0);
    }
}

void Kernel::LandOnImage(double distance, double radius) {
    CurSurface = n_ + 1;
    CurRadius = radius;
    CurDistance = distance;
    CurIndexBefore = CurIndexAfter = index_[static_cast<std::size_t>(n_)];
    EnterImageFrame();
    sphereStep(radius == 0 ? 0 : 1 / radius, 1); // equal indices: no refraction
}

void Kernel::TraceSystemRay() {
    UseIndexSlot(1);
    RayTraceOptions opt;
    opt.fieldL = design_.StartDirL;
    opt.fieldM = design_.StartDirM;
    opt.fieldN = design_.StartDirN;
    opt.vignetting = false;
    StartRay(0, 0, opt);
    TraceSurfaces(opt);
    LandOnImage(design_.ReferenceBfl, 0);
}

void Kernel::TraceRayToImage(double x, double y, const RayTraceOptions& opt) {
    StartRay(x, y, opt);
    TraceSurfaces(opt);
    LandOnImage(opt.imageDistance, opt.imageRadius);
}

// ---------------------------------------------------------------- pupil grid

void BuildPupilGrid(PupilGrid& grid, const Design& design) {
    BuildPupilGrid(grid, design.EntranceBeamRadius, design.UncenteredFlag != 0);
}

void BuildPupilGrid(PupilGrid& grid, double beamRadius, bool uncentred) {
    const int density = grid.GridDensity;
    const float radius = static_cast<float>(beamRadius);
    const float step = density >= 1 ? static_cast<float>(radius / density) : 0.0f;
    if (density < 1 || step == 0 || !std::isfinite(step)) throw InputError("Error ! Check data ");

    std::vector<double> xs{0.0}, ys{0.0};
    const double rr = static_cast<double>(radius) * radius + 0.1;
    const double yEnd = -static_cast<double>(radius) - 0.1;
    const double xEnd = static_cast<double>(radius) + 0.1;
    for (double y = beamRadius; y >= yEnd; y -= step) {
        const double py = std::fabs(y) < 0.05 ? 0.05 : y;
        for (float x = 0; x <= xEnd; x += step) {
            const double px = x;
            if (px * px + py * py <= rr) {
                if (static_cast<int>(xs.size()) > PupilGrid::kCapacity)
                    throw InputError("Error ! Check data ");
                xs.push_back(px);
                ys.push_back(py);
            }
        }
    }
    int count = static_cast<int>(xs.size()) - 1;
    if (uncentred) {
        if (2 * count > PupilGrid::kCapacity) throw InputError("Error ! Check data ");
        for (int k = 1; k <= count; ++k) {
            xs.push_back(-xs[static_cast<std::size_t>(k)]);
            ys.push_back(ys[static_cast<std::size_t>(k)]);
        }
        count *= 2;
    }
    grid.PupilGridX = std::move(xs);
    grid.PupilGridY = std::move(ys);
    grid.PupilRadiusWork = radius;
    grid.GridRayCount = static_cast<float>(count);
}

} // namespace voran
