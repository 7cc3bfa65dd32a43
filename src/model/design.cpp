/*
 * Gives access to a design's per-surface arrays by wavelength slot and medium code, compares two
 * designs, and resets them. Slots and surfaces count from 1, and the image plane uses the slot
 * after the last surface, which is why clearing and comparing treat the decenter and tilt arrays
 * differently from the rest. Resetting a design first calls a hook shared by the whole program,
 * through which a window can take part without this code depending on it.
 */
#include "model/design.h"

#include <algorithm>
#include <utility>

namespace voran {

namespace {
// Created on first use, so the hook can be set during static initialisation in any file. It stays
// empty until someone sets it.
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

// Inverse of MediumText. Codes 0 to 9 all have a text, so an empty or unknown string matches none
// and gives -1.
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

// Slot 5 is stored as a Tagged value and the others as plain numbers; this function and setIndex
// hide the difference from callers.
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
    // Casting const away is allowed because this overload runs only on a non-const design; it
    // keeps the choice of array in one place.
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
    // Only catalog media have an array of glass names. The two air codes and DIRECT end here, so
    // callers must sort them out first.
    default: throw IndexError(mediumCode, 2, 9);
    }
}

namespace {
// The design without what lies past its image plane: the surfaces 1..N and
// the image plane's decenter and tilt are all a design file holds. A delete
// clears only from two past the new last surface, and leaves behind, in the
// slot after it, values nothing reads.
Design WithinTheImagePlane(const Design& d) {
    Design c = d;
    // The clamp keeps a bad count from starting the clearing at a negative index. With 10 surfaces
    // the records are cleared from slot 11, the decenters and tilts from slot 12.
    const int n = std::clamp<int>(d.SurfaceCount, 0, 101);
    auto clear = [](auto& array, int from) {
        for (int i = from; i <= array.upper; ++i)
            array[i] = {};
    };
    // The arrays are listed by element type, since a braced list in a range-for must hold pointers
    // of a single type.
    for (auto* a : {&c.Radius, &c.Thickness, &c.Conic, &c.CoefA2, &c.CoefA4, &c.CoefA6, &c.CoefA8,
                    &c.SurfaceIndexWL1, &c.SurfaceIndexWL2, &c.SurfaceIndexWL3, &c.SurfaceIndexWL4,
                    &c.SurfaceIndexWL6})
        clear(*a, n + 1);
    for (auto* a :
         {&c.HalfDiameter, &c.SurfaceIndexWL5, &c.SurfaceGlassNameSchott, &c.SurfaceGlassNameOhara,
          &c.SurfaceGlassNameCorning, &c.SurfaceGlassNameHoya, &c.SurfaceGlassNameLzos,
          &c.SurfaceGlassNameSpecial, &c.SurfaceGlassNameChengdu})
        clear(*a, n + 1);
    clear(c.SurfaceType, n + 1);
    clear(c.MediumSource, n + 1);
    clear(c.DirectCoef, n + 1);
    // Starts one slot later than the arrays above, so the image plane's own decenter and tilt
    // still count in a comparison.
    for (auto* a : {&c.DecenterY, &c.DecenterX, &c.TiltOrder})
        clear(*a, n + 2);
    for (auto* a : {&c.TiltA, &c.TiltB, &c.TraceTiltA, &c.TraceTiltB})
        clear(*a, n + 2);
    return c;
}
} // namespace

// Compares trimmed copies, so leftovers past the image plane make no difference and neither
// argument is changed.
bool SameSystem(const Design& a, const Design& b) {
    if (a.SurfaceCount != b.SurfaceCount) return false;
    Design records = WithinTheImagePlane(a);
    const Design other = WithinTheImagePlane(b);
    // A tilt order of 0 is traced as 1: decenter, then tilt.
    auto traced = [](float order) { return order == 0 ? 1.0f : order; };
    // Orders 0 and 1 pass as equal here, while 0 and 2 do not.
    for (int i = TiltArray<float>::lower; i <= TiltArray<float>::upper; ++i)
        if (traced(records.TiltOrder[i]) != traced(other.TiltOrder[i])) return false;
    // Copying these fields over takes them out of the comparison below: the setup flag and file
    // path do not describe the optics, and the tilt orders, already compared as traced, could
    // still differ as 0 against 1.
    records.WavelengthSetupFlag = other.WavelengthSetupFlag;
    records.FilePath = other.FilePath;
    records.TiltOrder = other.TiltOrder;
    return records == other;
}

void SetResetDesignWindowHook(std::function<void()> hook) { WindowHook() = std::move(hook); }

// Slot 1 counts as defined whatever it holds. Any other slot needs to be within the count, with a
// positive wavelength and a non-zero index at surface 1. The count is tested first, so a slot
// beyond it returns false without reading the arrays.
bool WavelengthSlotDefined(const Design& d, int slot) {
    if (slot == 1) return true;
    return slot <= d.WavelengthCount && d.Wavelength[slot] > 0 && d.index(slot, 1) != 0;
}

void SetWavelengthCount(Design& d, int count) {
    // Checked before anything is written, so a rejected count leaves the design unchanged.
    if (count < 1 || count > kMaxWavelengths) throw IndexError(count, 1, kMaxWavelengths);
    d.WavelengthCount = static_cast<std::int16_t>(count);
    // Zeroes the wavelengths of the dropped slots: a count of 4 clears from slot 5 on. Their
    // refractive indices stay.
    for (int k = count + 1; k <= kMaxWavelengths; ++k)
        d.Wavelength[k] = 0;
}

// Clears the slots first to last, both included; nothing happens when first is greater than last.
// The surface count, the wavelengths and DirectCoef are not touched, so a caller that needs them
// reset must do it separately.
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
    // Runs while the design still holds its old surfaces. The test is needed because calling an
    // empty std::function throws.
    if (WindowHook()) WindowHook()();
    ClearSurfaces(d, 1, 102, 0);
}

// Covers slot 0 as well, unlike ResetDesign, and writes tilt order 1 where that writes 0;
// SameSystem takes the two as the same order.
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
