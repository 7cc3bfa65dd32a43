// The media of an objective's lenses, as the doublet and triplet designers
// choose them: the three design wavelengths picked from 24 lines, and each
// lens's glass from a catalog or typed at those wavelengths (DIRECT).
//
// Everything works on the designer's working design. Each store computes
// every value first and writes only when all of them are found, so a glass
// the catalog cannot evaluate, a refused entry or a fit that cannot be solved
// leaves the design exactly as it was and says why.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/checked_array.h"

namespace voran {

struct Design;

// --- the design wavelengths ---

// One row of the wavelength lists: the text shown and the single-precision
// micrometres a choice stores.
struct ObjectiveLine {
    std::string text;
    float micrometres;
};
// The 24 rows of the lens-data wavelength list, with the line names added.
const std::array<ObjectiveLine, 24>& ObjectiveLines();
inline constexpr int kObjectiveELine = 10, kObjectiveFLine = 14, kObjectiveCLine = 4;

// The row whose value equals `micrometres` exactly, or none.
std::optional<int> ObjectiveLineOf(float micrometres);

// With fewer than three wavelengths in use: three, the e, F and C lines.
// Returns whether it changed anything. Slots 4 to 6 are never touched.
bool EnsureThreeWavelengths(Design& d);

// The indices of a lens surface at wavelength slots 1..count (count =
// WavelengthCount, 3..6), unrounded and unsigned: a catalog glass by its
// look-up, typed indices by their whole series. None for a surface in air
// (or any code that names no medium). A glass the catalog does not hold
// throws GlassLookupError, a series negative at a wavelength MathError, both
// naming the surface.
std::optional<std::array<double, 7>> LensSurfaceIndices(const Design& d, int surface,
                                                        std::span<const float> wavelengths);

// The wavelength dialog's OK: slot k + 1 becomes `chosen`[k] where a row is
// chosen, then every lens surface of `lenses` is re-indexed at every slot in
// use. Wavelengths and indices are written together or not at all: on a
// failure nothing is written and the result says why.
std::optional<std::string>
StoreObjectiveWavelengths(Design& d, const std::array<std::optional<int>, 3>& chosen,
                          std::span<const int> lenses);

// The index texts of slots 1..3 of `surface` as the designer's boxes show
// them (" 1.518722178").
std::array<std::string, 3> LensIndexTexts(const Design& d, int surface);

// --- one lens's glass ---

inline constexpr std::string_view kSelectGlassMessage = "Invalid Entry ! Select the Glass.";
inline constexpr std::string_view kInvalidLensIndexMessage = "Invalid Index Entry !";

// The glass of a lens, chosen in the lens's glass dialog. A glass choice and
// typed indices are staged: the design changes only on a successful ok().
class LensGlassChoice {
public:
    LensGlassChoice(Design& d, int surface);

    // The opening: three wavelengths at least, then the lens's medium as
    // stored: its catalog and glass with the glass's indices at the current
    // wavelengths, or DIRECT with its slot 1..3 indices, or nothing for air.
    // A stored glass that cannot be shown leaves no glass chosen and returns
    // why. Writes nothing but the wavelengths.
    std::optional<std::string> load();

    // A catalog entry chosen (0..7, the corrector catalog list): the glass
    // list of a catalog, sorted with letter case ignored, no glass chosen;
    // DIRECT makes the boxes typed. The box texts stay.
    void chooseCatalog(int entry);
    // A glass of the list chosen: its indices at every slot in use, the first
    // three shown. A glass without data is not chosen and the result says why.
    std::optional<std::string> chooseGlass(int position);
    // Text typed into index box 0..2 (DIRECT only).
    void typeIndex(int box, std::string text);

    struct Outcome {
        bool stored = false;
        std::string message;      // why not stored
        bool information = false; // the message takes the information icon
    };
    // Checks the entry, stages the lens (a fit of typed indices included) and
    // writes medium code, glass names, indices and series of the surface.
    Outcome ok();

    int surface() const { return surface_; }
    int catalogEntry() const { return entry_; } // -1: none chosen
    bool direct() const;
    const std::vector<std::string>& glasses() const { return glasses_; }
    int glass() const { return glass_; } // -1: none chosen
    const std::array<std::string, 3>& texts() const { return texts_; }
    // After a stored ok(): the caption of the designer's lens button.
    const std::string& caption() const { return caption_; }

private:
    Design& d_;
    int surface_;
    int entry_ = -1, glass_ = -1;
    std::vector<std::string> glasses_;
    std::array<double, 7> staged_{}; // the chosen glass at slots 1..count
    std::array<std::string, 3> texts_;
    std::string caption_;
};

} // namespace voran
