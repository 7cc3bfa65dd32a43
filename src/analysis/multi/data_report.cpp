/*
 * Lays out the lens data of a design as lines of text, tab and zone items for a page or a printer.
 * ReadReportSheet first copies the texts that are taken from the sheet and not from the design;
 * BuildDataReport then runs a Builder over both. The Builder appends lines in reading order and
 * stamps each with the bold, underline and table flags in force at that moment, so the flags are
 * switched around the calls that add lines. A VoranError on the way ends the report but keeps the
 * lines already added.
 */
#include "analysis/multi/data_report.h"

#include <array>
#include <cmath>
#include <string_view>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/cell_texts.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"

namespace voran {

namespace {

// Where a row's values stand: headings, surface rows, and the image row's
// columns from the half-diameter on (it has no radius and thickness).
struct ColumnTable {
    int separator;
    std::array<int, 10> heads;
    std::array<int, 10> rows;
    // True writes the refractive indices with 8 fixed decimals, false in general format.
    bool fixedIndices;
};

// Surface rows begin one column to the right of their heading; the other nine columns agree.
constexpr ColumnTable kPage{108,
                            {1, 10, 24, 42, 57, 71, 88, 98, 108, 120},
                            {2, 10, 24, 42, 57, 71, 88, 98, 108, 120},
                            true};
constexpr ColumnTable kPrinter{121,
                               {1, 10, 24, 42, 55, 70, 86, 95, 105, 116},
                               {2, 10, 24, 42, 55, 70, 86, 95, 105, 116},
                               false};

// The first columns of print zones 4 to 9.
constexpr std::array<int, 6> kZoneColumns{43, 57, 71, 85, 99, 113};

// Fifteen digits are ample for angles shown with 4 decimals.
constexpr double kPi = 3.14159265358979;
// A radius beyond this magnitude is a plane and shows as 0.
constexpr double kPlaneShown = 1111111;

// The kind decides which other field counts: the string for Text, the column for Tab, neither for
// Zone.
ReportItem Text(std::string t) { return {ReportItem::Kind::Text, std::move(t), 0}; }
ReportItem Zone() { return {ReportItem::Kind::Zone, {}, 0}; }
ReportItem Tab(int column) { return {ReportItem::Kind::Tab, {}, column}; }
// A number in general format: a blank for the plus sign, one blank after.
ReportItem Number(double v) { return Text(StrDouble(v) + " "); }
// Kept apart from Number because widening a float to double would bring out digits such as
// 0.10000000149 for a stored 0.1.
ReportItem Single(float v) { return Text(StrSingle(v) + " "); }
ReportItem Fixed(double v, int decimals) { return Text(FixedText(v, decimals)); }

// A stored value as it is: a number in general format, a text as typed.
ReportItem Stored(const Tagged& v) {
    // An empty value gives an empty text, not 0, so a missing entry stays distinct from a zero.
    if (v.isText()) return Text(v.toText());
    if (v.isEmpty()) return Text({});
    return Number(v.toNumber());
}

// Three source codes have fixed texts. Any other takes the glass cell copied from the sheet, or an
// empty text when the surface lies beyond the copied cells.
std::string MediumOf(const Design& d, const ReportSheetTexts& sheet, int i) {
    switch (d.MediumSource[i]) {
    case 0: return " AIR (Posit.)";
    case 1: return " AIR (Negat.)";
    case 4: return " Direct";
    default:
        return i < static_cast<int>(sheet.mediumCells.size())
                   ? sheet.mediumCells[static_cast<std::size_t>(i)]
                   : std::string();
    }
}

// The type's text; a code the program does not know shows as its number.
std::string TypeText(float code) {
    // The cast drops a fraction, so 2.5 would show as a conic, but the default case prints the
    // code uncut.
    switch (static_cast<int>(code)) {
    case 1: return " SPHERE";
    case 2: return " CONIC";
    case 3: return " HIGH-ORD.";
    case 4: return " OBSC.SCREEN";
    default: return StrSingle(code);
    }
}

// The trace tilts are held in radians: 0.1 shows as 5.7296.
double Degrees(double radians) { return radians * 180 / kPi; }

// Keeps references to the design and the sheet texts, so both must outlive it. It serves for one
// report, since build() moves the lines out.
class Builder {
public:
    Builder(const Design& d, const ReportSheetTexts& sheet, ReportTarget target)
        : d_(d), sheet_(sheet), t_(target == ReportTarget::Page ? kPage : kPrinter) {}

    std::vector<ReportLine> build() {
        // A row's items are made before line() is called, so a value that throws loses its whole
        // row and not just its own column.
        try {
            write();
        } catch (const VoranError&) {
            // The report stops where a value could not be written.
        }
        return std::move(lines_);
    }

private:
    void line(std::vector<ReportItem> items = {}) {
        lines_.push_back({std::move(items), bold_, underline_, table_});
    }
    // A blank and then the signs up to the separator column: 108 gives 107 of them.
    void separator() { line({Text(" " + std::string(static_cast<std::size_t>(t_.separator - 1), '='))}); }

    void write() {
        const int n = d_.SurfaceCount;
        line();
        line({Text("  FILE "), Zone(), Zone(), Text(d_.DesignFileName)});
        line({Text("  DESCRIPTION "), Zone(), Text(d_.DesignNotes)});
        separator();
        bold_ = true;
        firstOrder();
        bold_ = false;
        separator();
        line();
        underline_ = true;
        static constexpr const char* kHeads[] = {" SURF.",   "HALF-DIAM.", "CURV.RADIUS", "THICKN.",
                                                 "MEDIUM ",  "SRF.TYPE ",  "DEC.Y",       "DEC.X",
                                                 "TILT A",   "TILT B"};
        std::vector<ReportItem> heads;
        // Headings and columns are paired by position, so a column added to one list must be added
        // to the other.
        for (std::size_t k = 0; k < t_.heads.size(); ++k) {
            heads.push_back(Tab(t_.heads[k]));
            heads.push_back(Text(kHeads[k]));
        }
        line(std::move(heads));
        underline_ = false;
        line();
        // Declared outside the loop because the image row repeats the medium behind the last
        // surface.
        std::string medium;
        for (int i = 1; i <= n; ++i) {
            // Only the printed value changes; the test is on the magnitude, so a radius of
            // -2000000 shows as 0 too.
            const double r = std::fabs(d_.Radius[i]) > kPlaneShown ? 0.0 : d_.Radius[i];
            medium = MediumOf(d_, sheet_, i);
            // The stop's label is built by hand to carry its mark. Its leading blank stands where
            // Number leaves one for the plus sign, so the surface numbers stay aligned.
            const ReportItem label = i == d_.StopSurface
                                         ? Text(" " + std::to_string(i) + "  AS")
                                         : Number(i);
            // The half-diameter goes through Stored because it may hold a typed text, which is
            // shown as it is; the decentres are floats and go through Single.
            line({Tab(t_.rows[0]), label, Tab(t_.rows[1]), Stored(d_.HalfDiameter[i]),
                  Tab(t_.rows[2]), Fixed(r, 3), Tab(t_.rows[3]), Fixed(d_.Thickness[i], 4),
                  Tab(t_.rows[4]), Text(medium), Tab(t_.rows[5]), Text(TypeText(d_.SurfaceType[i])),
                  Tab(t_.rows[6]), Single(d_.DecenterY[i]), Tab(t_.rows[7]), Single(d_.DecenterX[i]),
                  Tab(t_.rows[8]), Fixed(Degrees(d_.TraceTiltA[i]), 4), Tab(t_.rows[9]),
                  Fixed(Degrees(d_.TraceTiltB[i]), 4)});
        }
        // Decentres and tilts of the image plane sit one element past the last surface, so those
        // arrays must reach n + 1. The image height takes the half-diameter column.
        line({Text(" IMAGE"), Tab(t_.rows[1]), Fixed(d_.ImageHeight, 3), Tab(t_.rows[4]),
              Text(medium), Tab(t_.rows[5]), Text(" SPHERE"), Tab(t_.rows[6]),
              Single(d_.DecenterY[n + 1]), Tab(t_.rows[7]), Single(d_.DecenterX[n + 1]),
              Tab(t_.rows[8]), Fixed(Degrees(d_.TraceTiltA[n + 1]), 4), Tab(t_.rows[9]),
              Fixed(Degrees(d_.TraceTiltB[n + 1]), 4)});
        line();
        indices();
        line();
        aspherics();
    }

    void firstOrder() {
        // Marks just the first-order lines. If a throw skips the reset, no later line is affected,
        // because build() stops there.
        table_ = true;
        firstOrderLines();
        table_ = false;
    }

    void firstOrderLines() {
        // A distance of 0 stands for an object at infinity, which is described by aperture ratio
        // and half-field angle; a finite object has numerical aperture and object height instead.
        if (d_.ObjectDistance != 0) {
            line({Text("  FOCAL LENGTH ---> "), Fixed(d_.FocalLength, 3),
                  Text("      BACK FOCAL LENGTH ---> "), Fixed(d_.ReferenceBfl, 3),
                  Text("     NUMERICAL APERTURE ---> "), Fixed(d_.ImageNA, 5)});
            line({Text("  Object Height     --->"), Fixed(d_.ObjectHeight, 3),
                  Text("        Object Distance   --->"), Fixed(d_.ObjectDistance, 3),
                  Text("          Entr. Beam Half-Diam.  ---> "), Fixed(d_.EntranceBeamRadius, 3)});
        } else {
            line({Text("  FOCAL LENGTH ---> "), Fixed(d_.FocalLength, 3),
                  Text("      BACK FOCAL LENGTH ---> "), Fixed(d_.ReferenceBfl, 3),
                  Text("     APERTURE RATIO     ---> "), Fixed(d_.FocalRatio, 2)});
            // The half-field is text from the sheet, so it has to become a number before it can be
            // rounded to 3 decimals.
            line({Text("  Half-Field Angle  --->"), Fixed(Val(sheet_.halfFieldY), 3),
                  Text("          Entr. Beam Half-Diam.  ---> "), Fixed(d_.EntranceBeamRadius, 3),
                  Text("     Object Distance  ---> "), Text("INFINITY ")});
        }
    }

    void indices() {
        underline_ = true;
        std::vector<ReportItem> heads{Zone(), Text(" WAVE LENGTH")};
        for (int k = 0; k < 6; ++k) {
            heads.push_back(Tab(kZoneColumns[static_cast<std::size_t>(k)]));
            heads.push_back(Number(k + 1));
        }
        line(std::move(heads));
        underline_ = false;
        std::vector<ReportItem> micron{Zone(), Text(" [Micron]")};
        // Wavelengths count from 1 and the zone columns from 0, hence the k - 1.
        for (int k = 1; k <= 6; ++k) {
            micron.push_back(Tab(kZoneColumns[static_cast<std::size_t>(k - 1)]));
            micron.push_back(Single(d_.Wavelength[k]));
        }
        line(std::move(micron));
        line({Zone(), Text(" INDEX"), Tab(29), Text("Surf.")});
        for (int i = 1; i <= d_.SurfaceCount; ++i) {
            // Gathers the six separate index arrays so that one loop can print them; the fifth is
            // a tagged value and needs converting. All six slots are listed, however many
            // wavelengths the design uses.
            const double values[6] = {d_.SurfaceIndexWL1[i], d_.SurfaceIndexWL2[i],
                                      d_.SurfaceIndexWL3[i], d_.SurfaceIndexWL4[i],
                                      d_.SurfaceIndexWL5[i].toNumber(), d_.SurfaceIndexWL6[i]};
            std::vector<ReportItem> row{Tab(29), Number(i)};
            for (std::size_t k = 0; k < 6; ++k) {
                row.push_back(Tab(kZoneColumns[k]));
                row.push_back(t_.fixedIndices ? Fixed(values[k], 8) : Number(values[k]));
            }
            line(std::move(row));
        }
    }

    void aspherics() {
        bool any = false;
        for (int i = 1; i <= d_.SurfaceCount; ++i)
            any = any || d_.SurfaceType[i] > 1;
        // A design of nothing but spheres gets no section at all, not even the heading.
        if (!any) return;
        underline_ = true;
        line({Zone(), Text(" ASPHERIZATIONS")});
        underline_ = false;
        line({Zone(), Text(" Surf."), Tab(25), Text("Conic Const. K"), Tab(50),
              Text(" High-Ord. A4 Coeff."), Tab(77), Text(" High-Ord. A6 Coeff."), Tab(105),
              Text(" High-Ord. A8 Coeff.")});
        for (int j = 1; j <= d_.SurfaceCount; ++j) {
            // Cut to a whole code just as TypeText does, so the coefficients listed here match the
            // type shown in the surface table.
            const int type = static_cast<int>(d_.SurfaceType[j]);
            if (type == 2) {
                line({Zone(), Number(j), Tab(25), Number(d_.Conic[j])});
            } else if (type == 3) {
                // The traced shape is the base conic plus the coefficients: show both.
                line({Zone(), Number(j), Tab(25), Number(d_.Conic[j]), Tab(50),
                      Number(d_.CoefA4[j]), Tab(77), Number(d_.CoefA6[j]), Tab(105),
                      Number(d_.CoefA8[j])});
            }
        }
    }

    const Design& d_;
    const ReportSheetTexts& sheet_;
    const ColumnTable& t_;
    std::vector<ReportLine> lines_;
    bool bold_ = false, underline_ = false, table_ = false;
};

} // namespace

ReportSheetTexts ReadReportSheet(const LensDataSheet& sheet) {
    ReportSheetTexts t;
    t.halfFieldY = sheet.Txtangolo.text();
    const int n = sheet.design().SurfaceCount;
    // One element more than there are surfaces, so a cell is found by its surface number and
    // element 0 stays unused.
    t.mediumCells.resize(static_cast<std::size_t>(n) + 1);
    // Stops at the shorter of design and grid. Surfaces without a grid row keep an empty cell,
    // which MediumOf then returns as it is.
    for (int i = 1; i <= n && i < sheet.MSFlexGrid1.rows(); ++i)
        t.mediumCells[static_cast<std::size_t>(i)] = sheet.MSFlexGrid1.text(i, kColGlass);
    return t;
}

std::vector<ReportLine> BuildDataReport(const Design& design, const ReportSheetTexts& sheet,
                                        ReportTarget target) {
    // The Builder lives only for this statement, so its references to the two arguments cannot
    // outlast them.
    return Builder(design, sheet, target).build();
}

} // namespace voran
