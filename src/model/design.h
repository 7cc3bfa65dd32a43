// The one optical system the program holds: per-surface arrays indexed by
// surface number (0 is object space), tilt arrays whose element N + 1 is the
// image plane, the system values and what a commit derives from them.
//
// Conventions: z runs along the axis in the direction the light leaves the
// object, y is meridional, x sagittal; lengths in mm, angles in radians. A
// radius is positive when its centre lies on the +z side. A mirror is told
// only by the sign of the index after it (negative after an odd number of
// reflections); thicknesses between an odd number of reflections are negative.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/checked_array.h"
#include "common/tagged.h"

namespace voran {

constexpr int kMaxSurfaces = 100;
constexpr int kMaxWavelengths = 6;
// A plane as the committed lens data hold it (a radius typed as 0).
constexpr double kPlaneRadius = 99999999990.0;

template <typename T> using SurfaceArray = CheckedArray<T, 0, 102>;
template <typename T> using TiltArray = CheckedArray<T, 0, 125>;

enum class SurfaceTypeCode : int { Sphere = 1, Conic = 2, HighOrder = 3, ObsScreen = 4 };
enum class MediumCode : std::int16_t {
    AirPositive = 0,
    AirNegative = 1,
    Schott = 2,
    Ohara = 3,
    Direct = 4,
    Corning = 5,
    Hoya = 6,
    Lzos = 7,
    Special = 8,
    Chengdu = 9,
};
enum class TiltOrderCode : int { DecenterThenTilt = 1, TiltThenDecenter = 2 };

// "SPHERE", "CONIC", "HIGH-ORDER", "OBS.SCREEN"; empty for other codes.
const char* SurfaceTypeText(int code);
// "AIR (Posit)", "AIR (Negat)", "SCHOTT", ... "CHENGDU"; empty for other codes.
const char* MediumText(int code);
// The code whose text is exactly `text` (case-sensitive), or -1.
int MediumCodeOf(const std::string& text);
// " Dec. + Tilt" (1, and 0 which behaves as 1), " Tilt + Dec." (2).
const char* TiltOrderText(int code);

// An RGB colour as the design stores it: red in the low byte.
constexpr std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct Design {
    // --- per-surface arrays, 0..102 ---
    SurfaceArray<double> Radius{};
    SurfaceArray<double> Thickness{};
    SurfaceArray<Tagged> HalfDiameter{};
    SurfaceArray<float> SurfaceType{};
    SurfaceArray<double> Conic{};
    SurfaceArray<double> CoefA2{};
    SurfaceArray<double> CoefA4{};
    SurfaceArray<double> CoefA6{};
    SurfaceArray<double> CoefA8{};
    SurfaceArray<double> SurfaceIndexWL1{};
    SurfaceArray<double> SurfaceIndexWL2{};
    SurfaceArray<double> SurfaceIndexWL3{};
    SurfaceArray<double> SurfaceIndexWL4{};
    SurfaceArray<Tagged> SurfaceIndexWL5{}; // the one index column of tagged values
    SurfaceArray<double> SurfaceIndexWL6{};
    SurfaceArray<std::int16_t> MediumSource{};
    SurfaceArray<Tagged> SurfaceGlassNameSchott{};
    SurfaceArray<Tagged> SurfaceGlassNameOhara{};
    SurfaceArray<Tagged> SurfaceGlassNameCorning{};
    SurfaceArray<Tagged> SurfaceGlassNameHoya{};
    SurfaceArray<Tagged> SurfaceGlassNameLzos{};
    SurfaceArray<Tagged> SurfaceGlassNameSpecial{};
    SurfaceArray<Tagged> SurfaceGlassNameChengdu{};
    SurfaceArray<CheckedArray<double, 0, 6>> DirectCoef{};

    // --- tilt and decenter arrays, 0..125 (element N + 1 is the image plane) ---
    TiltArray<float> DecenterY{};
    TiltArray<float> DecenterX{};
    TiltArray<double> TiltA{};
    TiltArray<double> TiltB{};
    TiltArray<double> TraceTiltA{};
    TiltArray<double> TraceTiltB{};
    TiltArray<float> TiltOrder{};

    // --- system values ---
    std::int16_t SurfaceCount = 0;
    std::int32_t StopSurface = 0;
    double ObjectDistance = 0; // 0: object at infinity
    double ObjectHeight = 0;
    double EntranceBeamRadius = 0;
    std::string DesignNotes;
    std::string DesignFileName;
    std::string FilePath;
    float CurrentTemperature = 0;
    float CurrentPressure = 0;
    float AmbientTemperature = 0;
    float AmbientPressure = 0;
    // Whether the conditions above were ever set (a window load, the
    // environment dialog, a file that holds them). 0 degrees and a pressure
    // of 0 are conditions like any other, not "unset".
    bool EnvironmentSet = false;
    // Linear expansion of the mirror material (1/K) that the environment
    // dialog takes for mirrors in air; kept for the run, not in design files.
    double MirrorExpansion = 0;
    CheckedArray<float, 1, 10> Wavelength{}; // micrometres; slot 1 is the reference
    std::int16_t WavelengthCount = 0;
    CheckedArray<float, 0, 102> WavelengthWeight{};
    CheckedArray<Tagged, 0, 10> WavelengthColour{};
    std::string WavelengthSetupFlag; // "SI" once the wavelength dialog was opened

    // --- derived by a commit ---
    double FocalLength = 0;
    double ReferenceBfl = 0;
    double AxialInterceptWork = 0; // a copy of ReferenceBfl
    double FocalRatio = 0;
    float ImageNA = 0;
    double EntranceBeamDiameter = 0;
    double AiryDiameter = 0;
    double AiryRadius = 0;
    float ImageHeight = 0;
    double EntrancePupilPos = 0;
    double ChiefRayHeight = 0;
    double StartDirL = 0;
    double StartDirM = 0;
    double StartDirN = 0;
    float UncenteredFlag = 0;

    // Index of the medium after `surface` at wavelength slot 1..6.
    double index(int slot, int surface) const;
    // Stores an index; slot 5 keeps it as a floating-point tagged value.
    void setIndex(int slot, int surface, double value);
    // The glass-name array of a catalog medium code (2, 3, 5..9); throws
    // IndexError for codes that have no glass names.
    SurfaceArray<Tagged>& glassNames(int mediumCode);
    const SurfaceArray<Tagged>& glassNames(int mediumCode) const;

    bool operator==(const Design&) const = default;
};

// Whether wavelength slot `slot` (1..6) is one of the design's: slot 1
// always; a slot up to WavelengthCount that holds a wavelength and an index
// at surface 1 (the index of a slot never computed for this design is 0).
// Every window offers these slots alone, and every analysis traces them.
bool WavelengthSlotDefined(const Design& d, int slot);

// A command that sets the wavelength count: WavelengthCount becomes `count`
// (1..6) and the wavelengths of the slots above it 0, so that none of an
// earlier table stays behind in the design or its file. Weights, colours and
// indices are not touched.
void SetWavelengthCount(Design& d, int count);

// Whether `a` and `b` are the same system: equal in every field but those
// that only record something about the design (where it was last saved,
// whether the wavelength dialog was ever opened), which change no figure;
// a tilt order of 0 is the order 1 it is traced as. Only the surfaces and the
// image plane count: what lies past the image plane is no part of it.
bool SameSystem(const Design& a, const Design& b);

// Clears the per-surface and tilt data of surfaces 1..102 (element 0, tilt
// elements 103..125, the system values, the wavelengths and the derived values
// stay). It first runs the window hook, which closes every window but the
// main window.
void ResetDesign(Design& d);
// The gui registers what ResetDesign must close; none in the core.
void SetResetDesignWindowHook(std::function<void()> hook);

// Zeroes every per-surface and tilt value of elements first..last (indices,
// lengths, type and coefficients, medium, the glass names as the number 0,
// decenters and tilts) and sets their TiltOrder to `tiltOrder`. DirectCoef is
// not touched.
void ClearSurfaces(Design& d, int first, int last, float tiltOrder);

// Clears the decenters and trace tilts of elements 0..102 and sets their tilt
// order to 1. TiltA, TiltB and elements 103..125 are not touched.
void ResetTiltDecenter(Design& d);

} // namespace voran
