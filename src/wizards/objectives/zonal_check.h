// The zonal spherical-aberration check the objective and Maksutov designers
// show beside a pre-design: real meridional rays at ten zones of the aperture
// for wavelength slots 1..3, giving each zone's longitudinal and transverse
// aberration against slot 1's focus, the offence against the sine condition,
// the final slope and the axial intercept. The check reads the design and
// writes nothing: a plane is traced as a sphere of kCheckPlaneRadius here only.
#pragma once

#include <array>
#include <string>

#include "model/design.h"
#include "model/paraxial_trace.h"
#include "model/trial_shape.h"

namespace voran {

// The radius a plane surface is traced with.
inline constexpr double kCheckPlaneRadius = 999999999999.0;
// Zones 0..10; zone k lies at k/10 of the zone semi-aperture, zone 0 is the
// height-1 reference ray.
inline constexpr int kCheckZones = 10;

// One wavelength slot's tables, element k = zone k.
struct ZoneTables {
    std::array<double, kCheckZones + 1> lsa{};        // intercept - slot 1's reference focus, mm
    std::array<double, kCheckZones + 1> transverse{}; // -lsa tan U', mm
    std::array<double, kCheckZones + 1> osc{};        // offence against the sine condition (1..10)
    std::array<double, kCheckZones + 1> finalU{};     // U' after the last surface, radians (1..10)
    std::array<double, kCheckZones + 1> intercept{};  // axial intercept from the last surface, mm
};

struct PredesignCheckResult {
    // Slots 1..3 at [0..2]. Zone 0 of slot 1 is 0 in lsa and transverse; zone
    // 0 of slots 2 and 3 holds their paraxial focus against slot 1's.
    std::array<ZoneTables, 3> tables{};
    // Of slot 1's height-1 ray: back focus from the last surface and
    // -1 / tan U', mm.
    double ReferenceBfl = 0, FocalLength = 0;
    bool complete = false;
    // When not complete: the slots whose tables are whole (0..2), the slot
    // being traced (1..3), the surface a ray failed at (0 when the failure
    // belongs to no surface) and what went wrong.
    int slotsDone = 0;
    int failedSlot = 0;
    int failedSurface = 0;
    std::string failure;

    const ZoneTables& slot(int s) const { return tables.at(static_cast<std::size_t>(s - 1)); }
};

class Kernel;

// The Q-U trace of a ray parallel to the axis at height `q` (mm) through
// surfaces 1..shape.surfaces as spheres (a radius of 0 fails as a division by
// zero), at the indices of `index` (element 0 taken as 1). Leaves Q' and U'
// of the last surface in the kernel's registers; throws the kernel's errors,
// naming the surface.
void TraceSphereRay(Kernel& k, const TrialShape& shape, const IndexColumn& index, double q);

// Traces surfaces 1..SurfaceCount of `d` as spheres (a radius of 0 as
// kCheckPlaneRadius) at the indices of slots 1..3, zones at running sums of
// 0.1 h with h = `zoneSemiAperture` in single precision. The exit pupil is
// located with a paraxial ray of slot 1 through the vertex of surface 1.
// Never throws for a failing ray or arithmetic: the result is then not
// complete and keeps the slots traced before.
PredesignCheckResult PredesignCheck(const Design& d, double zoneSemiAperture);

} // namespace voran
