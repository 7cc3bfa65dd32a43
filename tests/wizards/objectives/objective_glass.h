// SCHOTT indices at the objective designers' default lines e, F and C
// (20 degrees, normal pressure), for tests and benchmarks.
#pragma once

#include <array>
#include <string>

#include "glass/catalog.h"
#include "glass/glass_registers.h"

namespace voran::test {

// e, F, C: wavelength slots 1, 2, 3.
inline constexpr std::array<float, 3> kObjectiveLines{0.54607f, 0.48613f, 0.65627f};

inline std::array<double, 3> SchottIndices(const std::string& glass) {
    std::array<double, 3> n{};
    for (std::size_t i = 0; i < 3; ++i) {
        GlassRegisters r;
        r.GlassKey = Tagged::text(glass);
        r.CalcWavelength = kObjectiveLines[i];
        if (!SchottIndex(r)) throw InputError("no SCHOTT glass " + glass);
        n[i] = r.CalcIndex;
    }
    return n;
}

} // namespace voran::test
