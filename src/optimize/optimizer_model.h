// The optimiser's variable model without its widgets: the variable grid of
// the optimisation window (radius, thickness and conic constant of every
// surface with their Var. marks, and the image-surface row), the in-grid
// editor of its two typed cells, the pickup tables that live for the whole
// run of the program, and the store and check behind the four variable
// dialogs. The window FrmOpt and its dialogs show these; the run reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/text_table.h"
#include "model/lens_data_sheet.h"
#include "model/trial_shape.h"

namespace voran {

// Columns of the variable grid.
enum OptColumn : int {
    kOptColSurface = 0,
    kOptColHalfDiameter = 1,
    kOptColRadius = 2,
    kOptColRadiusVar = 3,
    kOptColThickness = 4, // row N: the back focal length
    kOptColThicknessVar = 5,
    kOptColConic = 6,
    kOptColConicVar = 7,
    kOptColumns = 8,
};

constexpr std::int32_t kVarCellBack = Rgb(200, 255, 255); // a Var. cell in use, or being edited
constexpr std::int32_t kVarEditorBack = Rgb(192, 255, 255);

// The log's note when the grid was rebuilt for a changed surface count.
inline constexpr const char* kGridRebuiltNote =
    "Surfaces inserted or deleted: grid rebuilt, every parameter fixed";

// What a Var. cell holds: "", "V", "P+", "P-".
enum class VarMark { Fixed, Variable, PickupPlus, PickupMinus };
const char* MarkText(VarMark mark);
// The mark of a cell's text, compared exactly; any other text is Fixed.
VarMark MarkOf(const std::string& text);

// The optimiser's program-wide tables: sources of the pickups indexed by the
// surface that picks up, the back-focal-length pickup and weight, and the
// row handed to a dialog. Zero at start, never cleared; an entry counts only
// while its cell carries the matching mark.
struct PickupTables {
    SurfaceArray<std::int16_t> CurvaturePickupPlus{}, CurvaturePickupMinus{};
    SurfaceArray<std::int16_t> ThicknessPickupPlus{}, ThicknessPickupMinus{};
    SurfaceArray<float> ThicknessPickupScale{};
    SurfaceArray<double> ThicknessPickupOffset{};
    SurfaceArray<std::int16_t> ConicPickupPlus{};
    std::int16_t BflPickupPlus = 0, BflPickupMinus = 0;
    double BflPickupOffset = 0;
    float BflWeight = 0;
    float PickupRowRadius = 0, PickupRowThickness = 0, PickupRowConic = 0;
};

// The program's tables.
PickupTables& ProgramPickupTables();

class OptimizerModel {
public:
    OptimizerModel() = default;
    OptimizerModel(const OptimizerModel&) = delete;
    OptimizerModel& operator=(const OptimizerModel&) = delete;

    TextTable MSFlexGrid1;
    SheetControl txtDataEntry; // the in-grid editor, hidden when not editing
    // Called after the editor changed, for the window to follow.
    std::function<void()> onChanged;

    // The surface count the grid was built for.
    int surfaces() const { return surfaces_; }

    // The window's load: the grid for the design's surfaces with every mark
    // empty, the back focal length in row N and a flat image surface.
    void Form_Load(const Design& d);
    // The window's activation: the design's columns of rows 1..N, the image
    // height, and the back focal length (5 decimals) in row N. A design whose
    // surface count changed since the grid was built gets a new grid, all
    // marks cleared and an edit open there dropped; true then. An edit
    // over a cell the refill writes closes unwritten.
    bool Refresh(const Design& d);

    VarMark mark(int surface, int col) const { return MarkOf(MSFlexGrid1.text(surface, col)); }
    // Writes a mark; the cell is light cyan while it holds one, white when fixed.
    void setMark(int surface, int col, VarMark mark);

    // --- the in-grid editor (image-surface radius and back focal length) ---
    // What a click on the current cell opens.
    enum class ClickAction {
        None,
        Editor,
        CurvatureDialog,
        ThicknessDialog,
        BflDialog,
        ConicDialog
    };
    ClickAction clickAction(int row, int col) const;
    void openEditor(); // over the current cell
    // True for the keys IsCellNumberKey accepts; the text so far goes into
    // the cell.
    bool txtDataEntry_KeyPress(int code);
    // The editor's text into the current cell (columns 2 and 4), editor hidden.
    void CommitGridEdit();

    // Typed cells, read as numbers; a text that is not a whole number throws
    // InputError naming the cell, a number beyond a double MathError.
    double imageRadius() const;
    double bflCell(int surface) const;

private:
    void notify() {
        if (onChanged) onChanged();
    }
    int surfaces_ = 0;
};

// --- pickups ---

// The pickup kinds, each a column of marks.
enum class PickupKind { Curvature, Thickness, Conic };
int VarColumn(PickupKind kind);

// Surface `s`'s source for its mark in the column of `kind`, or 0 when the
// cell holds no pickup.
int PickupSource(const OptimizerModel& m, const PickupTables& t, PickupKind kind, int s);

// Surfaces 1..n whose cell of `kind` holds a pickup, each after its source
// when the source is itself a pickup, so a chain resolves in one pass. Throws
// InputError for a source outside 1..n or a loop.
std::vector<int> PickupOrder(const OptimizerModel& m, const PickupTables& t, PickupKind kind,
                             int n);

// Sets every picked-up radius, thickness and conic constant of `shape` from
// its source, chains in order. Throws as PickupOrder does.
void ApplyPickups(const OptimizerModel& m, const PickupTables& t, TrialShape& shape);

// --- the variable dialogs ---

enum class VarChoice { Fixed = 1, Variable = 2, PickupPlus = 3, PickupMinus = 4 };

// What a dialog's boxes hold.
struct VarEntries {
    VarChoice choice = VarChoice::Fixed;
    std::string plusSource, minusSource; // the P+ and the P- source boxes
    std::string plusAdd = "0", minusAdd = "0";
    std::string scale = "1";
    std::string weight; // the back-focal-length weight
};

enum class VarDialog { Curvature, Thickness, Bfl, Conic };

// The caption: "Surface 3  Curv. Radius", "Back Focal Length", ...
std::string VarDialogCaption(VarDialog dialog, int surface);
// The boxes as the dialog opens on surface `n` (N for the back focal length),
// from the cell's mark and the tables.
VarEntries LoadVarEntries(VarDialog dialog, const OptimizerModel& m, const PickupTables& t, int n);
// A source typed in a box: the surface it names, or nothing when refused.
// The conic dialog rounds first; the others test the typed value.
std::optional<int> ReadSourceSurface(const std::string& text, int surfaceCount, bool roundFirst);

// "OK": checks and stores the choice for surface `n` into the grid's mark,
// the tables and, for the pickups that change the lens data, the sheet
// (committed). Returns the refusal message, or empty when stored. Nothing is
// stored when refused. A pickup that would close a loop of pickups is refused.
std::string StoreVarChoice(VarDialog dialog, OptimizerModel& m, PickupTables& t,
                           LensDataSheet& sheet, int n, const VarEntries& e);

// The back-focal-length weight as its box shows it ("Fixed" shows none).
std::string BflWeightText(float weight);

} // namespace voran
