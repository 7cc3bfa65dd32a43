/*
 * Holds the optimiser's variable grid as a table of texts and turns its marks into pickups.
 * Form_Load lays out the rows, and Refresh copies the design's numbers into them, rebuilding the
 * grid when the surface count has changed. A pickup is kept in two places: the mark in the grid
 * says that it holds and with which sign, PickupTables says from which surface. LoadVarEntries
 * reads both for a dialog, StoreVarChoice writes both, and ApplyPickups follows them to complete a
 * trial shape, sources first.
 */
#include "optimize/optimizer_model.h"

#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/cell_texts.h"

namespace voran {

const char* MarkText(VarMark mark) {
    switch (mark) {
    case VarMark::Fixed: return "";
    case VarMark::Variable: return "V";
    case VarMark::PickupPlus: return "P+";
    case VarMark::PickupMinus: return "P-";
    }
    return "";
}

// The inverse of MarkText, so the two must change together. The comparison is exact: any other
// text, the empty one and "v" included, reads as Fixed.
VarMark MarkOf(const std::string& text) {
    if (text == "V") return VarMark::Variable;
    if (text == "P+") return VarMark::PickupPlus;
    if (text == "P-") return VarMark::PickupMinus;
    return VarMark::Fixed;
}

// One set of tables, built at the first call and handed out by reference, so a change made through
// one caller is seen by the others.
PickupTables& ProgramPickupTables() {
    static PickupTables tables;
    return tables;
}

// ---------------------------------------------------------------- grid

void OptimizerModel::Form_Load(const Design& d) {
    const int n = d.SurfaceCount;
    surfaces_ = n;
    TextTable& g = MSFlexGrid1;
    txtDataEntry.setVisible(false);
    // A fresh grid: no mark or colour of an earlier one survives.
    g.setRows(0);
    g.setCols(kOptColumns);
    // One header row, n surface rows and the image row: 3 surfaces give 5 rows, with "Img" in row
    // 4.
    g.setRows(n + 2);
    static constexpr const char* kHeaders[kOptColumns] = {
        "Srf.", " Half-D.", " Curv.Radius", "Var.", " Ax.Thickness", "Var.", " Conic", "Var."};
    static constexpr int kWidths[kOptColumns] = {400, 750, 1400, 400, 1400, 400, 1400, 400};
    for (int c = 0; c < kOptColumns; ++c) {
        g.setText(0, c, kHeaders[c]);
        g.setColWidth(c, kWidths[c]);
        if (c > 0) g.setColAlign(c, CellAlign::Left);
    }
    g.setRowHeight(0, 460);
    for (int r = 1; r <= n + 1; ++r) {
        g.setRowHeight(r, 300);
        g.setText(r, kOptColSurface, " " + std::to_string(r));
    }
    g.setText(n + 1, kOptColSurface, "Img");
    // The last surface's thickness cell holds the back focal length. With no surfaces, row n would
    // be the header row, hence the test.
    if (n >= 1) g.setText(n, kOptColThickness, StrDouble(d.ReferenceBfl));
    g.setText(n + 1, kOptColRadius, "0");
    g.setCurrent(1, 1);
}

bool OptimizerModel::Refresh(const Design& d) {
    const int n = d.SurfaceCount;
    bool rebuilt = false;
    if (n != surfaces_ || MSFlexGrid1.rows() != n + 2) {
        // Surfaces were inserted or deleted: the marks, and an edit still
        // open, belonged to the old rows. The image surface keeps its radius
        // as it stood before that edit.
        MSFlexGrid1.dropEditor();
        // Read before Form_Load, which empties the grid. The row count is compared with the old
        // surfaces_ first, so that the cell is looked up only in a grid of the expected shape;
        // otherwise the radius starts at "0".
        const std::string imageRadius = MSFlexGrid1.rows() == surfaces_ + 2
                                            ? MSFlexGrid1.text(surfaces_ + 1, kOptColRadius)
                                            : "0";
        Form_Load(d);
        MSFlexGrid1.setText(n + 1, kOptColRadius, imageRadius);
        rebuilt = true;
    }
    TextTable& g = MSFlexGrid1;
    for (int i = 1; i <= n; ++i) {
        const double r = d.Radius[i];
        g.setText(i, kOptColHalfDiameter, StrDouble(d.HalfDiameter[i].toNumber()));
        // A radius of magnitude above 11111111 is shown as 0, whatever its sign: -20000000 gives
        // 0, while 11111111 itself is still shown as it is.
        g.setText(i, kOptColRadius, StrDouble(std::fabs(r) > 11111111 ? 0.0 : r));
        g.setText(i, kOptColThickness, StrDouble(d.Thickness[i]));
        g.setText(i, kOptColConic, StrDouble(d.Conic[i]));
    }
    g.setText(n + 1, kOptColHalfDiameter, FixedText(d.ImageHeight, 3));
    // Must follow the loop, which has just put the last surface's own thickness into this cell;
    // the back focal length replaces it, rounded to 5 decimals.
    if (n >= 1) g.setText(n, kOptColThickness, StrDouble(RoundDecimals(d.ReferenceBfl, 5)));
    // True tells the caller that the grid was laid out anew and its marks are gone; with an
    // unchanged count they survive a refresh.
    return rebuilt;
}

// Text and background are set together, so the colour of a Var. cell agrees with its mark.
void OptimizerModel::setMark(int surface, int col, VarMark mark) {
    MSFlexGrid1.setText(surface, col, MarkText(mark));
    MSFlexGrid1.setBack(surface, col, mark == VarMark::Fixed ? kWhite : kVarCellBack);
}

OptimizerModel::ClickAction OptimizerModel::clickAction(int row, int col) const {
    const int n = surfaces_;
    const bool surfaceRow = row >= 1 && row <= n;
    if (row == n + 1 && col == kOptColRadius) return ClickAction::Editor;
    if (surfaceRow && col == kOptColRadiusVar) return ClickAction::CurvatureDialog;
    if (row == n && col == kOptColThickness) return ClickAction::Editor;
    // Tested before the general thickness case, since the last surface also counts as a surface
    // row. With 5 surfaces, a click in row 5 opens the back focal length's dialog and one in row 4
    // the thickness dialog.
    if (row == n && col == kOptColThicknessVar) return ClickAction::BflDialog;
    if (surfaceRow && col == kOptColThicknessVar) return ClickAction::ThicknessDialog;
    if (surfaceRow && col == kOptColConicVar) return ClickAction::ConicDialog;
    return ClickAction::None;
}

// Works on the grid's current cell, so the caller has to make the clicked cell current first.
void OptimizerModel::openEditor() {
    TextTable& g = MSFlexGrid1;
    g.setBack(g.row(), g.col(), kVarCellBack);
    txtDataEntry.setText(g.text(g.row(), g.col()));
    txtDataEntry.setVisible(true);
    // A write of this cell by anything but the editor leaves its text behind.
    g.watchEditor(g.row(), g.col(), [this] {
        txtDataEntry.setVisible(false);
        notify();
    });
    notify();
}

bool OptimizerModel::txtDataEntry_KeyPress(int code) {
    // A rejected key returns false and leaves the cell alone; an accepted one copies the editor's
    // whole text into the cell, which so follows the typing before any commit.
    if (!IsCellNumberKey(code)) return false;
    MSFlexGrid1.editorWrite(txtDataEntry.text());
    return true;
}

void OptimizerModel::CommitGridEdit() {
    // With no editor open there is nothing to commit, so callers need not check first.
    if (!txtDataEntry.visible()) return;
    MSFlexGrid1.editorCommit(txtDataEntry.text());
    txtDataEntry.setVisible(false);
    notify();
}

namespace {

// A cell's text read as a whole number, never as the number it begins with.
double CellNumber(const std::string& text, const char* place) {
    // Val runs first, so a number beyond a double leaves as MathError and not as InputError. Text
    // such as "12abc", of which Val would take the 12, is turned away by the next line.
    const double v = Val(text);
    if (!IsNumberText(text)) throw InputError(NotANumberText(place, text));
    return v;
}

} // namespace

double OptimizerModel::imageRadius() const {
    return CellNumber(MSFlexGrid1.text(surfaces_ + 1, kOptColRadius), "Image surface radius");
}

double OptimizerModel::bflCell(int surface) const {
    return CellNumber(MSFlexGrid1.text(surface, kOptColThickness), "Back focal length");
}

// ---------------------------------------------------------------- pickups

int VarColumn(PickupKind kind) {
    switch (kind) {
    case PickupKind::Curvature: return kOptColRadiusVar;
    case PickupKind::Thickness: return kOptColThicknessVar;
    case PickupKind::Conic: return kOptColConicVar;
    }
    return kOptColRadiusVar;
}

// Returns 0 for "no pickup". The mark decides which table is read, so a source number left over
// from an earlier pickup has no effect once the mark has changed. Conic constants know only the
// plus form; a minus mark there gives 0.
int PickupSource(const OptimizerModel& m, const PickupTables& t, PickupKind kind, int s) {
    const VarMark mark = m.mark(s, VarColumn(kind));
    const bool plus = mark == VarMark::PickupPlus, minus = mark == VarMark::PickupMinus;
    switch (kind) {
    case PickupKind::Curvature:
        return plus ? t.CurvaturePickupPlus[s] : minus ? t.CurvaturePickupMinus[s] : 0;
    case PickupKind::Thickness:
        // The last surface's thickness cell is the back focal length's.
        if (s >= m.surfaces()) return 0;
        return plus ? t.ThicknessPickupPlus[s] : minus ? t.ThicknessPickupMinus[s] : 0;
    case PickupKind::Conic: return plus ? t.ConicPickupPlus[s] : 0;
    }
    return 0;
}

// Lists the surfaces that pick up, each after its source, so one pass in this order settles chains
// of any length. If 2 picks up from 5 and 5 from 7, the walk from 2 collects 2, 5, 7 and places
// them backwards; 7 has no source and is left out, giving 5, 2.
std::vector<int> PickupOrder(const OptimizerModel& m, const PickupTables& t, PickupKind kind,
                             int n) {
    // The walk reads marks up to row n, so a grid that lags behind the design is refused before
    // any cell is read.
    if (m.MSFlexGrid1.rows() < n + 2)
        throw InputError("the variable grid is shorter than the design");
    std::vector<int> order;
    std::vector<int> state(static_cast<std::size_t>(n) + 1, 0); // 1 on the path, 2 placed
    for (int first = 1; first <= n; ++first) {
        // Walk up the chain from `first`, then place it from the top down.
        std::vector<int> chain;
        int s = first;
        while (s != 0 && state[static_cast<std::size_t>(s)] == 0) {
            const int source = PickupSource(m, t, kind, s);
            // Checked before the number is used as an index into state on the next turn.
            if (source != 0 && (source < 1 || source > n))
                throw InputError("Surface " + std::to_string(s) + " picks up from surface " +
                                 std::to_string(source) + ", which does not exist");
            state[static_cast<std::size_t>(s)] = 1;
            chain.push_back(s);
            s = source;
        }
        // Earlier walks have left their surfaces at 2, so a 1 can only come from this walk: it has
        // met its own path. With 3 picking up from 4 and 4 from 3, it stops at 3 again.
        if (s != 0 && state[static_cast<std::size_t>(s)] == 1)
            throw InputError("Surface " + std::to_string(s) + ": its pickups form a loop");
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            state[static_cast<std::size_t>(*it)] = 2;
            if (PickupSource(m, t, kind, *it) != 0) order.push_back(*it);
        }
    }
    return order;
}

// The three columns do not depend on each other; within one, PickupOrder ensures that a source
// already has its final value when it is read. The shape's arrays are indexed from 1, so they need
// n + 1 entries. An impossible source or a loop arrives here as InputError.
void ApplyPickups(const OptimizerModel& m, const PickupTables& t, TrialShape& shape) {
    const int n = shape.surfaces;
    for (const int s : PickupOrder(m, t, PickupKind::Curvature, n)) {
        const int source = PickupSource(m, t, PickupKind::Curvature, s);
        const double r = shape.radius[static_cast<std::size_t>(source)];
        shape.radius[static_cast<std::size_t>(s)] =
            m.mark(s, kOptColRadiusVar) == VarMark::PickupPlus ? r : -r;
    }
    for (const int s : PickupOrder(m, t, PickupKind::Thickness, n)) {
        const int source = PickupSource(m, t, PickupKind::Thickness, s);
        // A minus pickup negates the whole sum, offset included: scale 2, source 3 and offset 0.5
        // give 6.5 for "P+" and -6.5 for "P-". StoreChoice computes the cell by the same formula,
        // so the two must stay alike.
        const double v =
            t.ThicknessPickupScale[s] * shape.thickness[static_cast<std::size_t>(source)] +
            t.ThicknessPickupOffset[s];
        shape.thickness[static_cast<std::size_t>(s)] =
            m.mark(s, kOptColThicknessVar) == VarMark::PickupPlus ? v : -v;
    }
    for (const int s : PickupOrder(m, t, PickupKind::Conic, n))
        shape.conic[static_cast<std::size_t>(s)] =
            shape.conic[static_cast<std::size_t>(PickupSource(m, t, PickupKind::Conic, s))];
}

// ---------------------------------------------------------------- dialogs

std::string VarDialogCaption(VarDialog dialog, int surface) {
    const std::string head = "Surface " + std::to_string(surface);
    switch (dialog) {
    case VarDialog::Curvature: return head + "  Curv. Radius";
    case VarDialog::Thickness: return head + "  Ax. Thickness";
    case VarDialog::Bfl: return "Back Focal Length";
    case VarDialog::Conic: return head + "  Conic Constant";
    }
    return head;
}

namespace {

// Thickness and back focal length share a column; they differ by row, the back focal length having
// the last surface's.
int MarkColumn(VarDialog dialog) {
    switch (dialog) {
    case VarDialog::Curvature: return kOptColRadiusVar;
    case VarDialog::Thickness:
    case VarDialog::Bfl: return kOptColThicknessVar;
    case VarDialog::Conic: return kOptColConicVar;
    }
    return kOptColRadiusVar;
}

VarChoice ChoiceOf(VarMark mark) {
    switch (mark) {
    case VarMark::Fixed: return VarChoice::Fixed;
    case VarMark::Variable: return VarChoice::Variable;
    case VarMark::PickupPlus: return VarChoice::PickupPlus;
    case VarMark::PickupMinus: return VarChoice::PickupMinus;
    }
    return VarChoice::Fixed;
}

std::string WholeText(int v) { return std::to_string(v); }

// Whether surface `target` picking up from `source` closes a loop through
// the pickups already marked in the column of `kind`.
bool ClosesLoop(const OptimizerModel& m, const PickupTables& t, PickupKind kind, int target,
                int source) {
    // Starts at the source itself, so a surface picking up from itself is caught at once. The
    // target's own old mark is not followed, because the walk ends on reaching it; an existing
    // pickup can thus be replaced. If 3 picks up from 5, then 5 from 3 gives true at the second
    // step.
    int s = source;
    for (int steps = 0; s != 0 && steps <= m.surfaces() + 1; ++steps) {
        if (s == target) return true;
        if (s < 1 || s > m.surfaces()) return false;
        s = PickupSource(m, t, kind, s);
    }
    // Still on a surface after more steps than there are surfaces: the chain runs in a circle that
    // misses the target, which counts as a loop too.
    return s != 0;
}

// A type that takes a conic constant: a HIGH-ORDER surface keeps its type
// (and so its coefficients); any other becomes CONIC.
void MakeConicType(Design& d, LensDataSheet& sheet, int n) {
    if (d.SurfaceType[n] != 3) d.SurfaceType[n] = 2;
    sheet.MSFlexGrid1.setText(n, kColType, TypeCellText(static_cast<int>(d.SurfaceType[n])));
}

} // namespace

std::string BflWeightText(float weight) { return StrSingle(weight); }

VarEntries LoadVarEntries(VarDialog dialog, const OptimizerModel& m, const PickupTables& t, int n) {
    VarEntries e;
    const VarMark mark = m.mark(n, MarkColumn(dialog));
    // The conic dialog has no minus option, so such a mark is offered as Fixed rather than as a
    // choice without a button.
    e.choice = ChoiceOf(dialog == VarDialog::Conic && mark == VarMark::PickupMinus ? VarMark::Fixed
                                                                                   : mark);
    const bool plus = e.choice == VarChoice::PickupPlus, minus = e.choice == VarChoice::PickupMinus;
    switch (dialog) {
    case VarDialog::Curvature:
        if (plus) e.plusSource = WholeText(t.CurvaturePickupPlus[n]);
        if (minus) e.minusSource = WholeText(t.CurvaturePickupMinus[n]);
        break;
    case VarDialog::Thickness:
        if (plus || minus) {
            (plus ? e.plusSource : e.minusSource) =
                WholeText(plus ? t.ThicknessPickupPlus[n] : t.ThicknessPickupMinus[n]);
            (plus ? e.plusAdd : e.minusAdd) = StrDouble(t.ThicknessPickupOffset[n]);
            const float scale = t.ThicknessPickupScale[n];
            // A scale of 0 in the table is offered as 1, so "OK" on the untouched dialog stores 1.
            e.scale = scale == 0 ? "1" : StrSingle(scale);
        }
        break;
    case VarDialog::Bfl:
        if (plus)
            e.plusSource = WholeText(t.BflPickupPlus), e.plusAdd = PlainDouble(t.BflPickupOffset);
        if (minus)
            e.minusSource = WholeText(t.BflPickupMinus),
            e.minusAdd = PlainDouble(t.BflPickupOffset);
        if (e.choice != VarChoice::Fixed) e.weight = BflWeightText(t.BflWeight);
        break;
    case VarDialog::Conic:
        if (plus) e.plusSource = WholeText(t.ConicPickupPlus[n]);
        break;
    }
    return e;
}

// Gives a surface from 1 to surfaceCount or nothing. Rounding first matters at the upper end: with
// 5 surfaces, 5.4 is refused without it and becomes 5 with it. Halves go to the even number, so
// 2.5 means surface 2 and 3.5 surface 4.
std::optional<int> ReadSourceSurface(const std::string& text, int surfaceCount, bool roundFirst) {
    double v = 0;
    try {
        v = Val(text);
    } catch (const MathError&) {
        return std::nullopt; // beyond a double: far beyond any surface
    }
    if (roundFirst) v = RoundHalfEven(v);
    // Written as a negation so that a NaN is refused as well. The bounds come before the cast,
    // which keeps the value within an int; 0.4 passes here, rounds to 0 and is refused two lines
    // below.
    if (!(v > 0) || v > surfaceCount) return std::nullopt;
    const int s = static_cast<int>(RoundHalfEven(v));
    if (s < 1 || s > surfaceCount) return std::nullopt;
    return s;
}

namespace {
std::string StoreChoice(VarDialog dialog, OptimizerModel& m, PickupTables& t, LensDataSheet& sheet,
                        int n, const VarEntries& e);
} // namespace

std::string StoreVarChoice(VarDialog dialog, OptimizerModel& m, PickupTables& t,
                           LensDataSheet& sheet, int n, const VarEntries& e) {
    try {
        return StoreChoice(dialog, m, t, sheet, n, e);
    } catch (const MathError&) {
        // A number beyond a double in a box: refused before anything is stored.
        return dialog == VarDialog::Thickness ? "Error: Invalid entry !" : "Error: Invalid entry";
    }
}

namespace {

std::string StoreChoice(VarDialog dialog, OptimizerModel& m, PickupTables& t, LensDataSheet& sheet,
                        int n, const VarEntries& e) {
    Design& d = sheet.design();
    const int count = d.SurfaceCount;
    const int col = MarkColumn(dialog);
    // The surface must exist both in the design and in the grid, since both are indexed with it
    // below.
    if (n < 1 || n > count || n > m.surfaces())
        return "Error: the variable grid does not match the design";

    // Neither choice needs a source. The old source number stays in its table, where PickupSource
    // ignores it under the new mark. Only the magnitude of a weight counts: "-2" is stored as 2.
    if (e.choice == VarChoice::Fixed || e.choice == VarChoice::Variable) {
        const bool variable = e.choice == VarChoice::Variable;
        if (dialog == VarDialog::Bfl)
            t.BflWeight = variable ? static_cast<float>(std::fabs(Val(e.weight))) : 1.0f;
        if (dialog == VarDialog::Conic && variable) MakeConicType(d, sheet, n);
        m.setMark(n, col, variable ? VarMark::Variable : VarMark::Fixed);
        return {};
    }

    const bool plus = e.choice == VarChoice::PickupPlus;
    if (dialog == VarDialog::Conic && !plus) return "Error: Invalid entry";
    const char* refused = dialog == VarDialog::Thickness || (dialog == VarDialog::Bfl && !plus)
                              ? "Error: Invalid entry !"
                              : "Error: Invalid entry";
    const std::optional<int> source =
        ReadSourceSurface(plus ? e.plusSource : e.minusSource, count, dialog == VarDialog::Conic);
    if (!source) return refused;
    const int s = *source;
    const VarMark mark = plus ? VarMark::PickupPlus : VarMark::PickupMinus;

    // The back focal length is not a link in a thickness chain, as PickupSource gives 0 for the
    // last surface, so there is no loop to look for. For the others the check precedes every
    // store, and a refusal leaves all as it was.
    if (dialog != VarDialog::Bfl) {
        const PickupKind kind = dialog == VarDialog::Curvature   ? PickupKind::Curvature
                                : dialog == VarDialog::Thickness ? PickupKind::Thickness
                                                                 : PickupKind::Conic;
        if (ClosesLoop(m, t, kind, n, s))
            return std::string(refused) + "\nSurface " + std::to_string(s) +
                   " picks up from surface " + std::to_string(n) +
                   " (directly or along a chain): the pickups would form a loop.";
    }

    switch (dialog) {
    case VarDialog::Curvature: {
        const double source = d.Radius[s];
        if (plus ? d.Radius[n] != source : std::fabs(d.Radius[n]) != std::fabs(source)) {
            sheet.MSFlexGrid1.setText(n, kColRadius, StrDouble(plus ? source : -source));
            sheet.cmdupdate_Click();
        }
        // Marked only after the sheet's update has returned: should that throw, the old mark and
        // source stand.
        m.setMark(n, col, mark);
        (plus ? t.CurvaturePickupPlus[n] : t.CurvaturePickupMinus[n]) =
            static_cast<std::int16_t>(s);
        break;
    }
    case VarDialog::Thickness: {
        // Both numbers are read before the tables are touched, so one that Val cannot hold leaves
        // the earlier pickup whole.
        const double add = Val(plus ? e.plusAdd : e.minusAdd);
        const float scale = static_cast<float>(Val(e.scale));
        (plus ? t.ThicknessPickupPlus[n] : t.ThicknessPickupMinus[n]) =
            static_cast<std::int16_t>(s);
        t.ThicknessPickupOffset[n] = add;
        t.ThicknessPickupScale[n] = scale;
        const double v = scale * d.Thickness[s] + add;
        sheet.MSFlexGrid1.setText(n, kColThickness, StrDouble(plus ? v : -v));
        sheet.cmdupdate_Click();
        m.setMark(n, col, mark);
        break;
    }
    case VarDialog::Bfl: {
        // Only the mark and the tables change here; the sheet is not updated. Plus and minus have
        // a source each but share one offset and one weight.
        const double offset = Val(plus ? e.plusAdd : e.minusAdd);
        const float weight = static_cast<float>(std::fabs(Val(e.weight)));
        m.setMark(n, col, mark);
        (plus ? t.BflPickupPlus : t.BflPickupMinus) = static_cast<std::int16_t>(s);
        t.BflPickupOffset = offset;
        t.BflWeight = weight;
        break;
    }
    case VarDialog::Conic:
        // The constant is copied straight into the design, whereas radius and thickness are
        // written as text into the sheet's cells. The type is settled before the update runs.
        d.Conic[n] = d.Conic[s];
        MakeConicType(d, sheet, n);
        sheet.cmdupdate_Click();
        m.setMark(n, col, mark);
        t.ConicPickupPlus[n] = static_cast<std::int16_t>(s);
        break;
    }
    // An empty text reports success; Command1_Click closes the dialog on it.
    return {};
}

} // namespace

} // namespace voran
