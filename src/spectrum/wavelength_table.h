// The design's wavelength table (up to six slots with weights and pen
// colours) as the wavelength dialog edits it, and its commit: check the
// typed wavelengths, store the table, recompute every surface's indices at
// the new wavelengths and run "UPDATE PARAMETERS".
//
// The dialog keeps every edit in its own entries until the commit; the
// commit writes the table and the indices together or not at all, so a
// refused or failed commit leaves the design exactly as it was.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/design.h"

namespace voran {

class LensDataSheet;

// The drop-down list of every wavelength field, positions 0..23 (the presets
// select by position).
inline constexpr std::array<std::string_view, 24> kStandardWavelengths{
    "1.0139 ", "0.8521 ", "0.7682 ", "0.7065 ", "0.6562 ", "0.6438 ", "0.6328 ", "0.6100 ",
    "0.5892 ", "0.5875 ", "0.5460 ", "0.5200 ", "0.5100 ", "0.5000 ", "0.4861 ", "0.4799 ",
    "0.4700 ", "0.4600 ", "0.4500 ", "0.4415 ", "0.4358 ", "0.4200 ", "0.4046 ", "0.3650 "};

// The named spectral lines the dialog lists for reference.
inline constexpr std::array<std::string_view, 16> kNamedLines{
    "1.0139 micr. (t  line)",    "0.8521 micr. (s  line)", "0.7682 micr. (A' line)",
    "0.7065 micr. (r  line)",    "0.6562 micr. (C  line)", "0.6438 micr. (C' line)",
    "0.6328 micr. (He-Ne line)", "0.5892 micr. (D  line)", "0.5875 micr. (d  line)",
    "0.5460 micr. (e  line)",    "0.4861 micr. (F  line)", "0.4799 micr. (F' line)",
    "0.4415 micr. (He-Cd line)", "0.4358 micr. (g  line)", "0.4046 micr. (h  line)",
    "0.3650 micr. (i  line)"};

struct WavelengthPreset {
    std::string_view button;                 // the preset's button
    std::string_view caption;                // its caption
    std::string_view frame;                  // the frame that marks it as applied last
    int count;                               // rows it fills
    std::array<int, 6> positions;            // list positions of rows 1..count
    std::array<std::string_view, 6> weights; // weight texts of rows 1..count
};

// The three presets in button order: visible, photopic, scotopic.
inline constexpr std::array<WavelengthPreset, 3> kWavelengthPresets{{
    {"CmdVis", "Visible (C,e,F)", "Shape2", 3, {10, 14, 4}, {"1", "1", "1"}},
    {"CmdPhot",
     "Photopic (Bright)",
     "Shape3",
     5,
     {10, 12, 4, 7, 16},
     {"1", ".5", "0.1", ".5", "0.1"}},
    {"CmdScot",
     "Scotopic (Dark)",
     "Shape4",
     5,
     {12, 10, 8, 17, 21},
     {"1", ".5", "0.12", ".52", "0.1"}},
}};

// The dialog's own swatch colours, for rows the table does not fill.
inline constexpr std::array<std::int32_t, 6> kSwatchColours{Rgb(0, 255, 0),  Rgb(0, 0, 255),
                                                            Rgb(255, 0, 0),  Rgb(255, 128, 255),
                                                            Rgb(192, 64, 0), Rgb(0, 192, 192)};

// The check of the commit: a wavelength outside 0.3 .. 3 micrometres.
inline constexpr std::string_view kInvalidWavelengthMessage = " Invalid wavelenght value! ";
// A weight text whose number no single-precision weight can hold.
inline constexpr std::string_view kInvalidEntryMessage = " Invalid entry !";

// What the dialog holds: the count and, per row 0..5, the wavelength text, the
// weight text and the swatch colour (RGB, red in the low byte).
struct WavelengthEntries {
    int count = 1;
    std::array<std::string, 6> wavelength{};
    std::array<std::string, 6> weight{"1", "1", "1", "1", "1", "1"};
    std::array<std::int32_t, 6> colour = kSwatchColours;
};

// The pen colour of a slot as a 32-bit RGB value; 0 (black) where none is stored.
std::int32_t StoredWavelengthColour(const Design& d, int slot);

// The entries the dialog opens with: the stored count (0 opens as 1, above 6
// as 6) and, for its rows, the wavelengths and weights in number text (a weight
// of 0 as "1") and the stored colours (black where none is stored). Rows above
// the count keep the dialog's own contents.
WavelengthEntries WavelengthEntriesOf(const Design& d);

enum class WavelengthCommit {
    Stored,                // table, indices and first-order data are new
    InvalidWavelength,     // a wavelength outside 0.3 .. 3 (message shown)
    InvalidWeight,         // a weight out of range (message shown)
    NeedsThreeWavelengths, // a typed-index medium with fewer than three (warning shown)
    Failed,                // an index could not be computed, or the lens data's open cell
                           // could not be committed (message shown)
};

// The commit of the entries' rows 0..count-1. Every refusal and failure is
// shown through the sheet's message hook and changes nothing; on success the
// count, wavelengths (narrowed to single precision, 0 above the count), weights
// (0 stored as 1; a box still showing what WavelengthEntriesOf wrote keeps
// that value whole), colours and the setup flag are stored, every surface's
// indices are recomputed from the grid's medium column and the sheet commits.
// With nothing typed (the count, the lines and the weights as they were
// shown) no index is recomputed. Weights and colours of the slots above the
// count are kept.
WavelengthCommit CommitWavelengths(LensDataSheet& sheet, const WavelengthEntries& entries);

// The commit of the table as it stands (what the dialog would open with):
// its indices stay as they are.
WavelengthCommit CommitStoredWavelengths(LensDataSheet& sheet);

// --- the spectrum strip of the automatic pen colours ---

// The colour of the spectrum picture at `fromTop` (0 top edge, 1 bottom edge)
// of its height: 0.72 micrometres and beyond at the top, deep red, through
// yellow, green and blue to violet and black at the bottom.
std::int32_t SpectrumColour(double fromTop);

// Where the automatic pen colour of `wavelength` is read on a strip `width` by
// `height` units: the middle column, at the height where 0.38 micrometres
// lies at the bottom edge and 0.72 at the top; a shorter wavelength reads 10
// units above the bottom, a longer one 10 units below the top. Both
// coordinates are whole units.
struct StripPoint {
    double x, y;
};
StripPoint SpectrumPointOf(float wavelength, double width, double height);

} // namespace voran
