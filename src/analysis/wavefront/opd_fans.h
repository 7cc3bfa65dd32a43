// OPD fans of one field point: the optical path difference along the line
// of the entrance pupil in the field's direction (tangential) and across it
// (sagittal), the y and x lines for a field in y, for every
// defined wavelength slot, sampled by the wavefront sampler on a list of
// pupil zones. Unlike the map, a fan value is zone minus chief ray: a zone
// whose path is longer than the chief ray's is positive. The zones and the
// inputs they were traced with stay with the data, so the text tables are
// always computed on the zones of the last plot.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/wavefront/wavefront_sampler.h"
#include "model/design.h"

namespace voran {

// Zones of each fan in the window: +R .. -R in steps of R/10.
constexpr int kOpdFanZones = 21;

// One fan of one slot: a value per zone, in waves of the slot's wavelength.
struct OpdFan {
    std::vector<double> opd;         // zone minus chief ray, waves; 0 where not valid
    std::vector<std::uint8_t> valid; // 1 where the zone's ray passed (a valid OPD may be 0)
};

struct OpdFanSlot {
    bool traced = false; // false: the slot was not defined in the last run
    double peak = 0;     // largest |OPD| over the valid zones of both fans, waves
    OpdFan tangential, sagittal;
};

struct OpdFanData {
    // Inputs, set by the caller (the zones by LayOpdFanZones).
    int zonesPerFan = 0;        // odd: the middle zone is the pupil centre
    std::vector<double> zoneAt; // pupil coordinate of each zone, mm, +R first
    double imageDistance = 0;   // image surface, mm from the last vertex (used as given)
    double imageRadius = 0;     // radius of the image surface, mm; 0 is flat
    double fieldY = 0;          // half-field angles of an object at infinity, radians
    double fieldX = 0;
    double objectHeight = 0; // object height for an object at a finite distance, mm

    // Results of the last ComputeOpdFans, slots 1..6 (element 0 unused).
    double exitPupil = 0; // paraxial exit pupil, mm from the last vertex
    std::array<OpdFanSlot, kMaxWavelengths + 1> slotFans{};

    int centreZone() const { return zonesPerFan / 2; }
};

// Lays `zones` zones per fan from +beamRadius to -beamRadius and clears the
// results. Throws InputError for a beam radius that is not above 0 or a
// zone count that is not odd and at least 3.
void LayOpdFanZones(OpdFanData& data, double beamRadius, int zones = kOpdFanZones);

// Traces both fans of every defined slot with the inputs in `data`; a slot
// not traced is cleared, never left from an earlier run. Throws InputError
// when no zones were laid, and the sampler's typed errors when a ray misses
// or the system is afocal; after a throw `data` is as it was.
void ComputeOpdFans(const Design& d, OpdFanData& data);

// A zone's OPD relative to its fan's centre zone (waves), the value plots and
// tables show; nothing for a vignetted zone. A vignetted centre counts as the
// chief ray, whose OPD is 0 by definition.
std::optional<double> OpdFanRelative(const OpdFan& fan, int zone);

// A plot labels its half-height with 3 decimals, waves.
constexpr int kOpdFanScaleDecimals = 3;
// The half-height of a plot of the traced slots: the largest |relative OPD|
// over both fans, or one unit of the labels' last decimal when that reads 0
// there (a perfect system's rounding noise, or nothing valid).
double OpdFanScale(const OpdFanData& data);

// A cell of the text tables: the zone's OPD relative to its fan's centre,
// rounded to 6 decimals as shown; 0 for a slot the run did not trace (never
// an earlier run's value), nothing for a vignetted zone.
std::optional<double> OpdFanTableValue(const OpdFanData& data, bool sagittal, int slot, int zone);
// A zone's place on its fan in percent of the beam radius: +100 .. -100.
double OpdFanZonePercent(const OpdFanData& data, int zone);

} // namespace voran
