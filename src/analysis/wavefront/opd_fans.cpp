/*
 * Evaluates the wavefront along two crossing lines of the pupil for the defined wavelengths, and
 * serves the values to plots and tables. LayOpdFanZones comes first, then the caller sets the
 * image, field and object inputs, then ComputeOpdFans traces. The fans hold OPDs against the chief
 * ray; OpdFanRelative shifts them to the fan's centre zone, and both the plot scale and the table
 * cells go through it, so they agree.
 */
#include "analysis/wavefront/opd_fans.h"

#include <algorithm>
#include <cmath>

#include "analysis/plot_range.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/field_axes.h"

namespace voran {

void LayOpdFanZones(OpdFanData& data, double beamRadius, int zones) {
    if (!(beamRadius > 0) || !std::isfinite(beamRadius))
        throw InputError("Entrance beam radius must be above 0 to lay the OPD fan zones");
    if (zones < 3 || zones % 2 == 0)
        throw InputError("An OPD fan needs an odd number of zones, at least 3");
    // This resets the image, field and object inputs too, so they must be set after the zones are
    // laid.
    data = OpdFanData{};
    data.zonesPerFan = zones;
    data.zoneAt.resize(static_cast<std::size_t>(zones));
    // Counted from the centre, so the two halves are exact mirror images and
    // the middle zone is exactly the pupil centre.
    const int c = zones / 2;
    // With 21 zones c is 10: for a radius of 10 mm, zone 0 lies at +10, zone 10 at 0 and zone 20
    // at -10.
    for (int i = 0; i < zones; ++i)
        data.zoneAt[static_cast<std::size_t>(i)] = beamRadius * (c - i) / c;
}

void ComputeOpdFans(const Design& d, OpdFanData& data) {
    const int zones = data.zonesPerFan;
    if (zones < 3 || data.zoneAt.size() != static_cast<std::size_t>(zones))
        throw InputError("No OPD fan zones laid");
    if (!(d.Wavelength[1] > 0)) throw InputError("Wavelength 1 must be above 0");

    WavefrontSettings s;
    s.imageDistance = data.imageDistance;
    s.imageRadius = data.imageRadius;
    s.fieldY = data.fieldY;
    s.fieldX = data.fieldX;
    s.objectHeight = data.objectHeight;
    s.singleIndex = false; // the fans keep the indices in double precision
    // One list: the tangential zones, along the field's direction, then the
    // sagittal ones across it.
    const FieldAxes axes = FieldAxesOf(d, data.fieldY, data.fieldX);
    s.points.reserve(static_cast<std::size_t>(2 * zones));
    for (const double p : data.zoneAt) {
        const auto at = axes.Point(0, p);
        s.points.push_back({at[0], at[1]});
    }
    for (const double p : data.zoneAt) {
        const auto at = axes.Point(p, 0);
        s.points.push_back({at[0], at[1]});
    }

    // Results gather in locals and reach the data only after the last slot, so an error in a later
    // slot leaves the earlier run whole. Slots skipped below stay untraced with empty fans.
    std::array<OpdFanSlot, kMaxWavelengths + 1> slotFans{};
    double exitPupil = 0;
    WavefrontSample w;
    for (int k = 1; k <= kMaxWavelengths; ++k) {
        if (!WavelengthSlotDefined(d, k)) continue;
        s.slot = k;
        SampleWavefront(d, s, w);
        if (k == 1) exitPupil = w.exitPupil;
        OpdFanSlot& slot = slotFans[static_cast<std::size_t>(k)];
        slot.traced = true;
        // `first` is where the fan begins in the sampled list: 0 for the tangential zones, `zones`
        // for the sagittal ones. Both calls raise the same peak, which is taken from the OPD
        // before any shift to the centre zone.
        auto fill = [&](OpdFan& fan, std::size_t first) {
            fan.opd.assign(static_cast<std::size_t>(zones), 0);
            fan.valid.assign(static_cast<std::size_t>(zones), 0);
            for (std::size_t z = 0; z < fan.opd.size(); ++z) {
                if (!w.valid[first + z]) continue;
                // The sampler counts a shorter path as positive; a fan the other way.
                fan.opd[z] = -w.opd[first + z] / w.wavelengthMm;
                fan.valid[z] = 1;
                slot.peak = std::max(slot.peak, std::fabs(fan.opd[z]));
            }
        };
        fill(slot.tangential, 0);
        fill(slot.sagittal, static_cast<std::size_t>(zones));
    }
    data.exitPupil = exitPupil;
    data.slotFans = std::move(slotFans);
}

std::optional<double> OpdFanRelative(const OpdFan& fan, int zone) {
    const auto z = static_cast<std::size_t>(zone);
    // An untraced slot's fan is empty, so its zones end here too.
    if (zone < 0 || z >= fan.valid.size() || !fan.valid[z]) return std::nullopt;
    const auto c = fan.valid.size() / 2;
    return fan.opd[z] - (fan.valid[c] ? fan.opd[c] : 0.0);
}

// All traced slots and both fans share one scale. It is taken from the relative values, as
// slot.peak would be wrong for a fan whose centre is not 0.
double OpdFanScale(const OpdFanData& data) {
    double s = 0;
    for (const OpdFanSlot& slot : data.slotFans) {
        if (!slot.traced) continue;
        for (const OpdFan* fan : {&slot.tangential, &slot.sagittal})
            for (int z = 0; z < static_cast<int>(fan->valid.size()); ++z)
                if (const auto v = OpdFanRelative(*fan, z)) s = std::max(s, std::fabs(*v));
    }
    // Rounding noise of a perfect system is not blown up to fill the plot.
    return LabelledRange(s, kOpdFanScaleDecimals);
}

std::optional<double> OpdFanTableValue(const OpdFanData& data, bool sagittal, int slot, int zone) {
    // A slot number outside the array throws std::out_of_range; element 0 exists but is never
    // traced, so it reads 0.
    const OpdFanSlot& s = data.slotFans.at(static_cast<std::size_t>(slot));
    if (!s.traced) return 0.0;
    const auto v = OpdFanRelative(sagittal ? s.sagittal : s.tangential, zone);
    if (!v) return std::nullopt;
    const double r = RoundDecimals(*v, 6);
    return r == 0 ? 0.0 : r; // no "-0"
}

double OpdFanZonePercent(const OpdFanData& data, int zone) {
    const int c = data.centreZone();
    // Of 21 zones, zone 5 gives 100 * (10 - 5) / 10 = 50. Before any zones are laid the centre is
    // 0, and the test avoids dividing by it.
    return c > 0 ? 100.0 * (c - zone) / c : 0;
}

} // namespace voran
