// The tilt and decenter editor without its widgets: a grid of the decenters,
// tilts (in degrees) and tilt order of every surface and of the image plane,
// the floating cell editor, and the handlers that fill the grid from the
// design, edit it and store it back (tilts in radians) with a commit. The
// window FrmTilt shows it.
#pragma once

#include <cstdint>
#include <string>

#include "common/text_table.h"
#include "model/lens_data_sheet.h"

namespace voran {

constexpr std::int32_t kTiltValueBack = Rgb(200, 255, 255); // a cell holding a value

enum TiltColumn : int {
    kTiltColSurface = 0,
    kTiltColDecenterY = 1,
    kTiltColDecenterX = 2,
    kTiltColTiltA = 3,
    kTiltColTiltB = 4,
    kTiltColDecThenTilt = 5,
    kTiltColTiltThenDec = 6,
    kTiltColumns = 7,
};

// Where cell (r, c) of tilt grid `g` stands: "Surface 3, Tilt A", "Surface Img,
// Decenter Y"; outside the value columns the surface alone.
std::string TiltPlace(const TextTable& g, int r, int c);

class TiltSheet {
public:
    TiltSheet();
    TiltSheet(const TiltSheet&) = delete;
    TiltSheet& operator=(const TiltSheet&) = delete;

    TextTable MSFlexGrid1;
    SheetControl txtDataEntry; // the floating cell editor, hidden when not editing
    // Called after a change of the editor, for the window to follow.
    std::function<void()> onChanged;

    // Fills the grid from the design: rows 1..N the surfaces, N + 1 the image
    // plane. Runs at every activation of the window, so edits not stored are
    // replaced by the stored values.
    void Form_Activate(const Design& d);
    // A click on the current cell: columns 1 to 4 open the editor over it, the
    // order columns move the mark "X" to the clicked cell.
    void MSFlexGrid1_Click();
    // A key typed in the editor; true when accepted (IsCellNumberKey). The
    // editor's text so far goes into the current cell.
    bool txtDataEntry_KeyPress(int code);
    // The editor's text into the current cell, editor hidden.
    void CommitGridEdit();
    void MSFlexGrid1_LeaveCell() { CommitGridEdit(); }
    void MSFlexGrid1_GotFocus() { CommitGridEdit(); }
    // O.K: stores decenters, tilts and orders of rows 1..N + 1 into the design,
    // clears indices N + 2 .. 102 and commits the lens data; true when the
    // commit went through. A cell whose text is still what the fill wrote
    // there keeps the design's value, every digit of it; a typed one is read
    // (degrees to radians). Every cell is read before anything is stored: a
    // number beyond the range of its value, or a grid filled for another
    // surface count, throws InputError saying why and stores nothing. A
    // lens-data cell editor left open whose commit fails (its message shown)
    // stores nothing and returns false.
    bool Command1_Click(LensDataSheet& lens);
    // "&Delete all Tilt/Dec": zeros and the mark " Dec. + Tilt" in the grid
    // only, an open editor's text among them; nothing is stored until O.K.
    void DelTiltDec_Click();

    // The surface count the grid was filled for.
    int surfaceCount() const { return MSFlexGrid1.rows() - 2; }

private:
    void notify() {
        if (onChanged) onChanged();
    }
};

} // namespace voran
