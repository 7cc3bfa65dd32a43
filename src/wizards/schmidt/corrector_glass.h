// The corrector's glass and design wavelengths, shared by every wizard with a
// glass corrector: one (or three) of sixteen spectral lines, a catalog and one
// of its glasses, or indices typed by hand (DIRECT). The choice is shown as
// the index texts the window's calculation reads, and written at once into
// the design it is given for the corrector's front face(s): the wavelengths,
// the catalog's glass name and the indices of the slots in use.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voran {

struct Design;
struct Catalog;

struct DesignLine {
    std::string_view text; // as the list shows it
    float micrometres;     // what the choice stores in Wavelength(1)
};
const std::array<DesignLine, 16>& DesignLines();
inline constexpr int kELinePosition = 9;
inline constexpr int kFLinePosition = 10;
inline constexpr int kCLinePosition = 4;

// The catalog list: the seven catalogs with DIRECT at position 6.
const std::array<std::string_view, 8>& CorrectorCatalogEntries();
inline constexpr std::string_view kDirectEntry = "DIRECT";
inline constexpr std::string_view kTypeIndexMessage =
    "Enter the refraction index at the design wavelength in to the textbox";

struct CorrectorGlassOptions {
    std::vector<int> surfaces{1};   // the front faces that get the glass: {1} or {1, 3}
    bool secondCorningHoya = false; // CORNING and HOYA open on their second glass
    // Design lines chosen, one index box each: 1 (the reference line), or 3
    // (reference, blue and red side: the count becomes 3, e, F, C on load).
    int lines = 1;
    // A glass the catalog cannot evaluate leaves the previous glass chosen,
    // with its index texts, instead of emptying the index.
    bool keepGlassOnFailure = false;
};

class CorrectorGlass {
public:
    explicit CorrectorGlass(Design& d, CorrectorGlassOptions o = {});

    // The window's load: one wavelength, the e line, then SCHOTT and N-BK7;
    // with three lines: three wavelengths, SCHOTT and N-BK7, then e, F, C.
    void load();
    // A line chosen (position 0..15; another position keeps Wavelength(1)),
    // then the glass looked up again at it.
    void chooseLine(int position) { chooseLine(1, position); }
    // The same for wavelength slot `slot` (1..lines); why the glass could not
    // be looked up at the line, if it could not (with keepGlassOnFailure the
    // line then stays as it was).
    std::optional<std::string> chooseLine(int slot, int position);
    // A catalog entry chosen. A catalog fills the glass list and chooses its
    // default glass; DIRECT makes the index typed (true: tell the user to
    // type it) and changes nothing in the design.
    bool chooseCatalog(int position);
    // A glass chosen: its index at each wavelength slot in use goes into the
    // index texts (slots 1..lines) and the corrector surfaces. Without a
    // catalog (DIRECT, or before one is chosen) nothing is looked up and
    // nothing written: typed indices stay. A glass the catalog cannot
    // evaluate writes nothing, empties the index text (or, with
    // keepGlassOnFailure, keeps the previous glass) and returns why.
    std::optional<std::string> chooseGlass(int position);
    // Text typed into an index box (DIRECT only).
    void typeIndex(std::string text) { typeIndex(1, std::move(text)); }
    void typeIndex(int slot, std::string text);
    // DIRECT: the typed indices of slots 1..lines stored on the corrector
    // surfaces, and their dispersion series fitted through them (three
    // lines) so that a later re-index finds the same values. Nothing
    // happens in catalog mode. Throws MathError for a text out of range or
    // a fit without a solution; nothing is written then.
    void storeTypedIndices();

    int lines() const { return options_.lines; }
    int line() const { return lines_[0]; } // -1: none chosen
    int line(int slot) const { return lines_[static_cast<std::size_t>(slot - 1)]; }
    int catalogEntry() const { return entry_; } // -1: none chosen
    std::string_view catalogText() const;       // empty when none is chosen
    const Catalog* catalog() const;             // nullptr for DIRECT or none
    bool direct() const { return catalogText() == kDirectEntry; }
    const std::vector<std::string>& glasses() const { return glasses_; }
    int glass() const { return glass_; } // -1: none chosen
    const std::string& indexText() const { return indexTexts_[0]; }
    const std::string& indexText(int slot) const {
        return indexTexts_[static_cast<std::size_t>(slot - 1)];
    }
    // The medium code the corrector commits with: the catalog's, 4 for
    // DIRECT, 0 with no catalog chosen.
    int mediumCode() const;

private:
    Design& d_;
    CorrectorGlassOptions options_;
    std::array<int, 3> lines_{-1, -1, -1};
    int entry_ = -1, glass_ = -1;
    std::vector<std::string> glasses_;
    std::array<std::string, 3> indexTexts_;
};

} // namespace voran
