#include "model/tilt_editor.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/cell_texts.h"

namespace voran {

namespace {

// Degrees and radians convert with this value both ways.
constexpr double kPi = 3.14159265358979;

struct ColumnLook {
    const char* header;
    int width;
    CellAlign align;
};
// The designed widths; the window's grid widens a column to the whole of
// its texts, bold headers and 15-digit tilts included.
constexpr std::array<ColumnLook, kTiltColumns> kColumns{{
    {"Srf.", 400, CellAlign::Default},
    {" Decenter Y", 1000, CellAlign::Left},
    {" Decenter X", 1000, CellAlign::Left},
    {"   Tilt  A ", 1200, CellAlign::Left},
    {"   Tilt  B ", 1200, CellAlign::Left},
    {" Dec. + Tilt", 900, CellAlign::Centre},
    {" Tilt + Dec.", 900, CellAlign::Centre},
}};
constexpr int kHeaderRowHeight = 480;
constexpr int kSurfaceRowHeight = 298;
constexpr char kMark[] = "X";

bool IsValueColumn(int c) { return c >= kTiltColDecenterY && c <= kTiltColTiltB; }

// The text the fill writes into value cell (r, c): the decenters and tilt A
// in single precision, tilt B in double, the tilts in degrees.
std::string ValueCellText(const Design& d, int r, int c) {
    switch (c) {
    case kTiltColDecenterY: return StrSingle(d.DecenterY[r]);
    case kTiltColDecenterX: return StrSingle(d.DecenterX[r]);
    case kTiltColTiltA: return StrSingle(static_cast<float>(d.TiltA[r] * 180 / kPi));
    default: return StrDouble(d.TiltB[r] * 180 / kPi);
    }
}

} // namespace

std::string TiltPlace(const TextTable& g, int r, int c) {
    static const char* const kNames[] = {"Decenter Y", "Decenter X", "Tilt A", "Tilt B"};
    // The row's header is "3 " or "Img": the blank is no part of the place.
    std::string surface = g.text(r, kTiltColSurface);
    while (!surface.empty() && surface.back() == ' ')
        surface.pop_back();
    std::string place = "Surface " + surface;
    if (IsValueColumn(c)) place += std::string(", ") + kNames[c - kTiltColDecenterY];
    return place;
}

TiltSheet::TiltSheet() {
    txtDataEntry.setVisible(false);
    txtDataEntry.onNotify = [this] { notify(); };
}

void TiltSheet::Form_Activate(const Design& d) {
    const int n = d.SurfaceCount;
    TextTable& g = MSFlexGrid1;
    g.setCols(kTiltColumns);
    g.setRows(n + 2);
    g.setRowHeight(0, kHeaderRowHeight);
    CellStyle header;
    header.back = kHeaderBack;
    header.fore = kHeaderFore;
    header.bold = true;
    for (int c = 0; c < kTiltColumns; ++c) {
        const ColumnLook& look = kColumns[static_cast<std::size_t>(c)];
        g.setColWidth(c, look.width);
        g.setColAlign(c, look.align);
        g.setText(0, c, look.header);
        g.setStyle(0, c, header);
    }
    for (int r = 1; r <= n; ++r) {
        g.setRowHeight(r, kSurfaceRowHeight);
        g.setText(r, kTiltColSurface, SurfaceNumberText(r));
    }
    g.setText(n + 1, kTiltColSurface, "Img");
    for (int r = 1; r <= n + 1; ++r) {
        g.setStyle(r, kTiltColSurface, header);
        for (int c = kTiltColDecenterY; c <= kTiltColTiltB; ++c)
            g.setText(r, c, ValueCellText(d, r, c));
        // The image row's mark differs from "X", so O.K keeps its order
        // unless the user moves the mark.
        const std::string mark = r == n + 1 ? " X" : kMark;
        const float order = d.TiltOrder[r];
        if (order == 0 || order == 1) {
            g.setText(r, kTiltColDecThenTilt, mark);
            g.setText(r, kTiltColTiltThenDec, "");
        } else if (order == 2) {
            g.setText(r, kTiltColDecThenTilt, "");
            g.setText(r, kTiltColTiltThenDec, mark);
        }
    }
    for (int c = kTiltColDecenterY; c <= kTiltColTiltB; ++c)
        for (int r = 1; r <= n + 1; ++r)
            g.setBack(r, c, Val(g.text(r, c)) != 0 ? kTiltValueBack : kWhite);
    for (int r = 1; r <= n + 1; ++r)
        for (int c : {kTiltColDecThenTilt, kTiltColTiltThenDec})
            g.setBack(r, c, kWhite);
    notify();
}

void TiltSheet::MSFlexGrid1_Click() {
    TextTable& g = MSFlexGrid1;
    const int r = g.row(), c = g.col();
    if (r == 0) return;
    if (IsValueColumn(c)) {
        g.setBack(r, c, kTiltValueBack);
        txtDataEntry.setText(g.text(r, c));
        txtDataEntry.setVisible(true);
        // The fill lays the grid out afresh: an edit not stored goes with it.
        g.watchEditor(r, c, [this] { txtDataEntry.setVisible(false); });
        notify();
    } else if (c == kTiltColDecThenTilt || c == kTiltColTiltThenDec) {
        const int other = c == kTiltColDecThenTilt ? kTiltColTiltThenDec : kTiltColDecThenTilt;
        if (g.text(r, c) == kMark) {
            g.setText(r, c, "");
            g.setText(r, other, kMark);
        } else if (g.text(r, c).empty()) {
            g.setText(r, c, kMark);
            g.setText(r, other, "");
        }
    }
}

bool TiltSheet::txtDataEntry_KeyPress(int code) {
    if (!IsCellNumberKey(code)) return false;
    MSFlexGrid1.editorWrite(txtDataEntry.text());
    return true;
}

void TiltSheet::CommitGridEdit() {
    if (!txtDataEntry.visible()) return;
    MSFlexGrid1.editorCommit(txtDataEntry.text());
    txtDataEntry.setVisible(false);
}

bool TiltSheet::Command1_Click(LensDataSheet& lens) {
    CommitGridEdit();
    lens.ensureLoaded();
    // The tilts are stored only with the lens data as typed.
    if (!lens.commitOpenEditor()) return false;
    Design& d = lens.design();
    const int n = d.SurfaceCount;
    if (surfaceCount() != n)
        throw InputError("Nothing was stored: this table was filled for " +
                         std::to_string(surfaceCount()) + " surfaces, and the design now has " +
                         std::to_string(n) + ". It shows the design's surfaces again.");

    struct Row {
        float decenterY, decenterX, order;
        double tiltA, tiltB;
    };
    std::vector<Row> rows(static_cast<std::size_t>(n) + 2);
    const TextTable& g = MSFlexGrid1;
    // A cell that still shows what the fill wrote there keeps the value the
    // design holds: the degrees and the single-precision digits it was shown
    // in would otherwise move it by a rounding.
    auto untouched = [&](int r, int c) { return g.text(r, c) == ValueCellText(d, r, c); };
    // A number beyond what its value can hold, or a text that is not a
    // whole number ("1/2", "5e"), stores nothing, naming its cell: it is
    // never read as the number it begins with.
    auto number = [&g](int r, int c, double limit) {
        const std::string& text = g.text(r, c);
        double v = 0;
        try {
            v = Val(text);
        } catch (const MathError&) {
            v = HUGE_VAL;
        }
        if (!(std::fabs(v) <= limit))
            throw InputError("Nothing was stored: " + TiltPlace(g, r, c) + ": '" + text +
                             "' is too large");
        if (!IsNumberText(text))
            throw InputError("Nothing was stored: " + NotANumberText(TiltPlace(g, r, c), text));
        return v;
    };
    for (int r = 1; r <= n + 1; ++r) {
        Row& row = rows[static_cast<std::size_t>(r)];
        row.decenterY = untouched(r, kTiltColDecenterY)
                            ? d.DecenterY[r]
                            : static_cast<float>(number(r, kTiltColDecenterY, FLT_MAX));
        row.decenterX = untouched(r, kTiltColDecenterX)
                            ? d.DecenterX[r]
                            : static_cast<float>(number(r, kTiltColDecenterX, FLT_MAX));
        row.tiltA = untouched(r, kTiltColTiltA) ? d.TiltA[r]
                                                : number(r, kTiltColTiltA, DBL_MAX) * (kPi / 180);
        row.tiltB = untouched(r, kTiltColTiltB) ? d.TiltB[r]
                                                : number(r, kTiltColTiltB, DBL_MAX) * (kPi / 180);
        row.order = g.text(r, kTiltColDecThenTilt) == kMark   ? 1.0f
                    : g.text(r, kTiltColTiltThenDec) == kMark ? 2.0f
                                                              : d.TiltOrder[r];
    }
    for (int r = 1; r <= n + 1; ++r) {
        const Row& row = rows[static_cast<std::size_t>(r)];
        d.DecenterY[r] = row.decenterY;
        d.DecenterX[r] = row.decenterX;
        d.TiltA[r] = row.tiltA;
        d.TiltB[r] = row.tiltB;
        d.TiltOrder[r] = row.order;
    }
    for (int r = n + 2; r <= 102; ++r) {
        d.DecenterY[r] = d.DecenterX[r] = 0;
        d.TiltA[r] = d.TiltB[r] = 0;
        d.TiltOrder[r] = 0;
    }
    return lens.cmdupdate_Click();
}

void TiltSheet::DelTiltDec_Click() {
    TextTable& g = MSFlexGrid1;
    for (int r = 1; r < g.rows(); ++r) {
        for (int c = kTiltColDecenterY; c <= kTiltColTiltB; ++c)
            g.setText(r, c, "0");
        g.setText(r, kTiltColDecThenTilt, kMark);
        g.setText(r, kTiltColTiltThenDec, "");
    }
}

} // namespace voran
