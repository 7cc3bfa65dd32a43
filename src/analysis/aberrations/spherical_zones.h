// Spherical aberration zone by zone on axis, for every defined wavelength
// slot: real rays from the axial object point at 40 pupil heights (20 on
// each side of the axis) and two near-axis rays, evaluated on a flat image
// plane at a given back focal length. Per zone: the longitudinal and the
// transverse aberration, the offence against the sine condition (OSC, the
// on-axis measure of coma), the final slope and the axial intercept.
#pragma once

#include <array>
#include <string>

#include "model/design.h"
#include "model/first_order.h"

namespace voran {

struct ZonalTables {
    // Entry layout of every table: 0 the paraxial values; j = 1..20 the zone
    // at +0.05 j of the entrance-beam radius (20 the rim); 21 empty (the
    // lower half's axis); 21 + j the zone at -0.05 j; 42..102 empty.
    static constexpr int kEntries = 103;
    static constexpr int kZones = 20;
    static constexpr int kLowerAxis = 21;
    using Table = std::array<double, kEntries>;

    struct Slot {
        bool traced = false; // slot 1 always; slots 2..6 with an index at surface 1
        // Distance from the image plane to where the ray crosses the slot's
        // own near-axis ray, along z, mm; entry 0 the paraxial focus.
        Table lsa{};
        // Height on the image plane less slot 1's near-axis image height, mm.
        Table tsa{};
        // OSC, upper-half zones 1..20 only.
        Table osc{};
        // Final slope less that of the slot's near-axis ray, radians.
        Table slope{};
        // Back focal length given plus lsa: the zone's axial intercept from
        // the last surface; entry 0 the paraxial back focal length.
        Table intercept{};
        // The zone's ray passed outside a half-diameter (by more than the
        // margin) or inside an obstruction; entries 1..20 and 22..41.
        std::array<bool, 42> vignetted{};
        // Upper-half entries 0..upperFilled hold values (-1: none). A slot
        // traced whole has 20; one whose trace failed has those before the
        // failure, with `failure` saying why.
        int upperFilled = -1;
        std::string failure;
    };

    std::array<Slot, kMaxWavelengths> perSlot{};
    // Image height of slot 1's near-axis ray: the reference of every tsa.
    double axisImageHeight = 0;

    const Slot& slot(int k) const { return perSlot[static_cast<std::size_t>(k - 1)]; }
    Slot& slot(int k) { return perSlot[static_cast<std::size_t>(k - 1)]; }
};

// Zonal rays are clipped only beyond a half-diameter plus this margin, mm.
constexpr double kZoneVignettingMargin = 0.5;
// Half-width a longitudinal plot takes when every value is rounding noise, mm.
constexpr double kNominalLongitudinal = 0.001;
// Heights of the two near-axis rays in the entrance pupil, mm (times the
// design's SamplingScale).
constexpr double kAxisRayHeight = 1e-9;
constexpr double kNearAxisRayHeight = 0.001;

// Traces slot 1 and every slot whose index at surface 1 is not 0 with the
// flat image plane `bfl` behind the last surface (signed like thicknesses).
// `field` is the lens-data window's half-field pair (object at infinity): the
// paraxial chief ray that places the exit pupil for the OSC is aimed at the
// centre of the entrance pupil from the angle in use, 0.1 degree when it is
// 0; a finite object takes its top, 0.01 mm when its height is 0.
// Throws RayError for a ray that misses or is totally reflected, MathError
// for an afocal system, an exit pupil at infinity, a zone leaving parallel to
// the axis and any other division by zero or overflow. `design` is only
// read.
ZonalTables SphericalAberrationAllWL(const Design& design, double bfl, FieldAngles field);

// The same, but a slot whose trace fails does not end the others: it keeps
// the upper-half zones traced before the failure (upperFilled) and the
// reason (failure), and stays untraced. A failure before any slot (the exit
// pupil) still throws.
ZonalTables SphericalAberrationEachWL(const Design& design, double bfl, FieldAngles field);

} // namespace voran
