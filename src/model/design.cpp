#include "model/design.h"

#include <utility>

namespace voran {

namespace {
std::function<void()>& WindowHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

const char* SurfaceTypeText(int code) {
    switch (code) {
    case 1: return "SPHERE";
    case 2: return "CONIC";
    case 3: return "HIGH-ORDER";
    case 4: return "OBS.SCREEN";
    default: return "";
    }
}

const char* MediumText(int code) {
    static const char* const texts[] = {"AIR (Posit)", "AIR (Negat)", "SCHOTT", "OHARA",
                                        "DIRECT",      "CORNING",     "HOYA",   "LZOS",
                                        "SPECIAL",     "CHENGDU"};
    return code >= 0 && code <= 9 ? texts[code] : "";
}

int MediumCodeOf(const std::string& text) {
    for (int code = 0; code <= 9; ++code)
        if (text == MediumText(code)) return code;
    return -1;
}

const char* TiltOrderText(int code) {
    switch (code) {
    case 0:
    case 1: return " Dec. + Tilt";
    case 2: return " Tilt + Dec.";
    default: return "";
    }
}

double Design::index(int slot, int surface) const {
    switch (slot) {
    case 1: return SurfaceIndexWL1[surface];
    case 2: return SurfaceIndexWL2[surface];
    case 3: return SurfaceIndexWL3[surface];
    case 4: return SurfaceIndexWL4[surface];
    case 5: return SurfaceIndexWL5[surface].toNumber();
    case 6: return SurfaceIndexWL6[surface];
    default: throw IndexError(slot, 1, kMaxWavelengths);
    }
}

void Design::setIndex(int slot, int surface, double value) {
    switch (slot) {
    case 1: SurfaceIndexWL1[surface] = value; return;
    case 2: SurfaceIndexWL2[surface] = value; return;
    case 3: SurfaceIndexWL3[surface] = value; return;
    case 4: SurfaceIndexWL4[surface] = value; return;
    case 5: SurfaceIndexWL5[surface] = Tagged::number(value); return;
    case 6: SurfaceIndexWL6[surface] = value; return;
    default: throw IndexError(slot, 1, kMaxWavelengths);
    }
}

SurfaceArray<Tagged>& Design::glassNames(int mediumCode) {
    return const_cast<SurfaceArray<Tagged>&>(std::as_const(*this).glassNames(mediumCode));
}

const SurfaceArray<Tagged>& Design::glassNames(int mediumCode) const {
    switch (static_cast<MediumCode>(mediumCode)) {
    case MediumCode::Schott: return SurfaceGlassNameSchott;
    case MediumCode::Ohara: return SurfaceGlassNameOhara;
    case MediumCode::Corning: return SurfaceGlassNameCorning;
    case MediumCode::Hoya: return SurfaceGlassNameHoya;
    case MediumCode::Lzos: return SurfaceGlassNameLzos;
    case MediumCode::Special: return SurfaceGlassNameSpecial;
    case MediumCode::Chengdu: return SurfaceGlassNameChengdu;
    default: throw IndexError(mediumCode, 2, 9);
    }
}

bool SameSystem(const Design& a, const Design& b) {
    if (a.WavelengthSetupFlag == b.WavelengthSetupFlag && a.FilePath == b.FilePath &&
        a.TiltOrder == b.TiltOrder)
        return a == b;
    // A tilt order of 0 is traced as 1: decenter, then tilt.
    auto traced = [](float order) { return order == 0 ? 1.0f : order; };
    for (int i = TiltArray<float>::lower; i <= TiltArray<float>::upper; ++i)
        if (traced(a.TiltOrder[i]) != traced(b.TiltOrder[i])) return false;
    Design records = a;
    records.WavelengthSetupFlag = b.WavelengthSetupFlag;
    records.FilePath = b.FilePath;
    records.TiltOrder = b.TiltOrder;
    return records == b;
}

void SetResetDesignWindowHook(std::function<void()> hook) { WindowHook() = std::move(hook); }

void ClearSurfaces(Design& d, int first, int last, float tiltOrder) {
    const Tagged zero = Tagged::integer(0);
    for (int i = first; i <= last; ++i) {
        d.SurfaceIndexWL1[i] = 0;
        d.SurfaceIndexWL2[i] = 0;
        d.SurfaceIndexWL3[i] = 0;
        d.SurfaceIndexWL4[i] = 0;
        d.SurfaceIndexWL5[i] = zero;
        d.SurfaceIndexWL6[i] = 0;
        d.Radius[i] = 0;
        d.Thickness[i] = 0;
        d.HalfDiameter[i] = zero;
        d.SurfaceType[i] = 0;
        d.Conic[i] = 0;
        d.CoefA2[i] = 0;
        d.CoefA4[i] = 0;
        d.CoefA6[i] = 0;
        d.CoefA8[i] = 0;
        d.DecenterY[i] = 0;
        d.DecenterX[i] = 0;
        d.TraceTiltA[i] = 0;
        d.TraceTiltB[i] = 0;
        d.TiltOrder[i] = tiltOrder;
        d.TiltA[i] = 0;
        d.TiltB[i] = 0;
        d.MediumSource[i] = 0;
        d.SurfaceGlassNameSchott[i] = zero;
        d.SurfaceGlassNameOhara[i] = zero;
        d.SurfaceGlassNameCorning[i] = zero;
        d.SurfaceGlassNameHoya[i] = zero;
        d.SurfaceGlassNameLzos[i] = zero;
        d.SurfaceGlassNameSpecial[i] = zero;
        d.SurfaceGlassNameChengdu[i] = zero;
    }
}

void ResetDesign(Design& d) {
    if (WindowHook()) WindowHook()();
    ClearSurfaces(d, 1, 102, 0);
}

void ResetTiltDecenter(Design& d) {
    for (int i = 0; i <= 102; ++i) {
        d.DecenterY[i] = 0;
        d.DecenterX[i] = 0;
        d.TraceTiltA[i] = 0;
        d.TraceTiltB[i] = 0;
        d.TiltOrder[i] = 1;
    }
}

} // namespace voran
