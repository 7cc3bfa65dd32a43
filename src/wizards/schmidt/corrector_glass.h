// The corrector's glass and design wavelength, shared by every wizard with a
// glass corrector: one of sixteen spectral lines, a catalog and one of its
// glasses, or an index typed by hand (DIRECT). The choice is shown as the
// index text the window's calculation reads, and written at once into the
// design for the corrector's front face(s): the first wavelength, the
// catalog's glass name and the indices of the slots in use.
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

// The catalog list: the seven catalogs with DIRECT at position 6.
const std::array<std::string_view, 8>& CorrectorCatalogEntries();
inline constexpr std::string_view kDirectEntry = "DIRECT";
inline constexpr std::string_view kTypeIndexMessage =
    "Enter the refraction index at the design wavelength in to the textbox";

struct CorrectorGlassOptions {
    std::vector<int> surfaces{1};   // the front faces that get the glass: {1} or {1, 3}
    bool secondCorningHoya = false; // CORNING and HOYA open on their second glass
};

class CorrectorGlass {
public:
    explicit CorrectorGlass(Design& d, CorrectorGlassOptions o = {});

    // The window's load: one wavelength, the e line, then SCHOTT and N-BK7.
    void load();
    // A line chosen (position 0..15; another position keeps Wavelength(1)),
    // then the glass looked up again at it.
    void chooseLine(int position);
    // A catalog entry chosen. A catalog fills the glass list and chooses its
    // default glass; DIRECT makes the index typed (true: tell the user to
    // type it) and changes nothing in the design.
    bool chooseCatalog(int position);
    // A glass chosen: its index at each wavelength slot in use goes into the
    // index text (slot 1) and the corrector surfaces. Without a catalog
    // (DIRECT, or before one is chosen) nothing is looked up and nothing
    // written: a typed index stays. A glass the catalog cannot evaluate
    // writes nothing, empties the index text and returns why.
    std::optional<std::string> chooseGlass(int position);
    // Text typed into the index box (DIRECT only).
    void typeIndex(std::string text);

    int line() const { return line_; }          // -1: none chosen
    int catalogEntry() const { return entry_; } // -1: none chosen
    std::string_view catalogText() const;       // empty when none is chosen
    const Catalog* catalog() const;             // nullptr for DIRECT or none
    bool direct() const { return catalogText() == kDirectEntry; }
    const std::vector<std::string>& glasses() const { return glasses_; }
    int glass() const { return glass_; } // -1: none chosen
    const std::string& indexText() const { return indexText_; }
    // The medium code the corrector commits with: the catalog's, 4 for
    // DIRECT, 0 with no catalog chosen.
    int mediumCode() const;

private:
    Design& d_;
    CorrectorGlassOptions options_;
    int line_ = -1, entry_ = -1, glass_ = -1;
    std::vector<std::string> glasses_;
    std::string indexText_;
};

} // namespace voran
