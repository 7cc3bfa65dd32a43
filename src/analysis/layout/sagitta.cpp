/*
 * Builds two independent reports from a design that is only read. The sag table absorbs a failure
 * surface by surface. The allowance trace instead carries its ray from one surface to the next in
 * the kernel, so a failure there ends the whole report.
 */
#include "analysis/layout/sagitta.h"

#include <cmath>

#include "common/errors.h"
#include "model/edge_contact.h"
#include "model/first_order.h"
#include "model/kernel.h"

namespace voran {

const char* SagittaTypeText(float type) {
    if (type == 1) return "SPHERE";
    if (type == 2) return "CONIC";
    if (type == 3) return "HIGH-ORD.";
    if (type == 4) return "Obs.Screen.";
    return "";
}

std::vector<SagittaRow> SagittaTable(const Design& design) {
    std::vector<SagittaRow> rows;
    for (int i = 1; i <= design.SurfaceCount; ++i) {
        SagittaRow row{i, design.SurfaceType[i], design.HalfDiameter[i], std::nullopt};
        try {
            // A throw leaves the sag at the nullopt set above.
            row.sag = SurfaceSag(design, i, design.HalfDiameter[i].toNumber());
        } catch (const VoranError&) {
            // Shown without a value; the other surfaces still have theirs.
        }
        rows.push_back(row);
    }
    return rows;
}

AllowanceResult ComputeAllowances(const Design& design) {
    AllowanceResult res;
    Kernel k(design);
    // The ray's start; the steps update it in the kernel, so the surfaces must be taken in order.
    k.MerQ = design.EntranceBeamRadius;
    k.MerU = 0;
    try {
        for (int i = 1; i <= design.SurfaceCount; ++i) {
            k.CurSurface = i;
            k.CurRadius = design.Radius[i];
            // The first surface has index 1 in front; a later one takes the index stored behind
            // its predecessor.
            k.CurIndexBefore = i == 1 ? 1.0 : design.SurfaceIndexWL1[i - 1];
            k.CurIndexAfter = design.SurfaceIndexWL1[i];
            k.CurDistance = design.Thickness[i];
            const float type = design.SurfaceType[i];
            k.CurSurfaceType = type;
            k.CurConic = design.Conic[i];
            k.MerA4 = design.CoefA4[i];
            k.MerA6 = design.CoefA6[i];
            k.MerA8 = design.CoefA8[i];
            if (type == 1 || type == 4)
                k.MeridionalSphereStep();
            else if (type == 2 || type == 3)
                k.MeridionalAsphereStep();
        }
    } catch (const VoranError& e) {
        res.failed = true;
        res.failedAt = k.CurSurface;
        res.failure = e.what();
        return res;
    }
    const double s = std::sin(k.MerUPrime);
    // Stored before the afocal test, so an afocal result still reports its slope.
    res.imageSlope = s;
    // A plane plate leaves a slope of rounding size, not 0: its allowances
    // would be kilometres.
    if (std::fabs(s) < kAfocalSlope) {
        res.afocal = true;
        return res;
    }
    const double s2 = s * s;
    // The slope is that inside the image-space medium, so the wavelength is
    // too: in glass the tolerances of the focus are |n'| times deeper.
    const double medium = ImageSpaceIndex(design);
    for (int slot = 1; slot <= design.WavelengthCount && slot <= kMaxWavelengths; ++slot) {
        // Microns to mm: 0.55 becomes 0.00055, and with index 1 and s = 0.1 the first allowance is
        // 0.00055 / 0.02 = 0.0275 mm.
        const double l = static_cast<float>(design.Wavelength[slot] / 1000) / medium; // mm
        const double v[kAllowances] = {l / (2 * s2), 4 * l / s2, 4 * l / s,  6 * l / s2,
                                       1.5 * l / s,  l / s2,     0.5 * l / s};
        // The slope and the index can each be negative; the magnitude drops both signs.
        for (int a = 0; a < kAllowances; ++a)
            res.value[static_cast<std::size_t>(a)][static_cast<std::size_t>(slot)] =
                std::fabs(v[a]);
    }
    return res;
}

} // namespace voran
