// The system data report: the whole design as lines of text -- file and
// description, first-order data, one row per surface and one for the image,
// the indices at the six wavelength slots and the aspheric data. The lines are
// data: items placed by print zones or tab columns, with bold and underline
// per line; the screen's page and the printer render the same lines, each with
// its own column table.
#pragma once

#include <string>
#include <vector>

namespace voran {

struct Design;
class LensDataSheet;

struct ReportItem {
    enum class Kind { Text, Zone, Tab };
    Kind kind = Kind::Text;
    std::string text;
    int column = 0; // a tab's column, from 1
};

struct ReportLine {
    std::vector<ReportItem> items;
    bool bold = false;
    bool underline = false;
    // The texts are cells of a table with the neighbouring table lines: a
    // label and its value each in a column as wide as its widest cell.
    bool table = false;
};

// The page on the screen (108-character separator, 8-decimal indices) or the
// printed page (121 characters, wider columns, indices in general format).
enum class ReportTarget { Page, Printer };

// What the report reads from the lens-data window besides the design: the Y
// half-field box and the "Glass/Index" cell of every surface row.
struct ReportSheetTexts {
    std::string halfFieldY;
    std::vector<std::string> mediumCells; // [i] for surface i; [0] unused
};

// Reads the sheet's texts without moving its current cell.
ReportSheetTexts ReadReportSheet(const LensDataSheet& sheet);

// The report's lines. A value that cannot be written (a text where a number
// belongs) ends the report after the lines written so far.
std::vector<ReportLine> BuildDataReport(const Design& design, const ReportSheetTexts& sheet,
                                        ReportTarget target);

} // namespace voran
