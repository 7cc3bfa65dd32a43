// Small helpers the glass tests share.
#pragma once

#include <memory>
#include <string>

#include "glass/glass_registers.h"
#include "model/design.h"

namespace voran::glasstest {

// Registers set up for a look-up of `name` at `wavelength` micrometres, at the
// program's default 20 C and normal pressure.
inline GlassRegisters Named(const std::string& name, float wavelength = 0.58756f) {
    GlassRegisters r;
    r.GlassKey = Tagged::text(name);
    r.CalcWavelength = wavelength;
    return r;
}

// An empty design at 20 C and normal pressure with the d, F and C lines.
inline std::unique_ptr<Design> DesignAtDFC() {
    auto d = std::make_unique<Design>();
    d->AmbientTemperature = 20;
    d->AmbientPressure = 1;
    d->WavelengthCount = 3;
    d->Wavelength[1] = 0.58756f;
    d->Wavelength[2] = 0.4861327f;
    d->Wavelength[3] = 0.6562725f;
    return d;
}

} // namespace voran::glasstest
