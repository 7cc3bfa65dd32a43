// The lens-data window without its widgets: the surface grid, the text boxes,
// options and labels, and every handler that edits them, including the commit
// "UPDATE PARAMETERS" that copies the sheet into the design and computes the
// first-order data. The window Frmdati shows a sheet and forwards the user's
// actions to it; every other writer of a design (new design, file reading,
// insert/delete, scaling, pickers, optimiser, wizards) writes the sheet through
// sheet_rows.h and runs the commit, so all of it runs without a window.
// The handlers live by concern: lens_data_sheet.cpp (controls and loading),
// sheet_commit.cpp (the commit), sheet_grid_editing.cpp (the grid's editors).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/text_table.h"
#include "model/cell_texts.h"
#include "model/design.h"

namespace voran {

constexpr std::int32_t kGrey = Rgb(128, 128, 128);
constexpr std::int32_t kBlack = Rgb(0, 0, 0);
constexpr std::int32_t kWhite = Rgb(255, 255, 255);
constexpr std::int32_t kHeaderBack = Rgb(150, 200, 255);
constexpr std::int32_t kHeaderFore = Rgb(0, 0, 120);
constexpr std::int32_t kGlassCellBack = Rgb(210, 255, 255);
constexpr std::int32_t kStopQuestionBack = Rgb(200, 255, 255);

// One control of the window: its text (or caption), state and, for check
// boxes, options and lists, its value (ticked, selected, list position).
// Changing the text or the value runs the control's own handler, as the
// toolkit does when a writer changes a control.
class SheetControl {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool visible() const { return visible_; }
    void setVisible(bool on);
    std::int32_t foreColour() const { return fore_; }
    void setForeColour(std::int32_t rgb);
    int value() const { return value_; }
    // Sets the value; runs the handler when it changes (check boxes, lists).
    void setValue(int v);

    std::function<void()> onChange; // the control's change/click handler
    std::function<void()> onNotify; // the view follows

private:
    friend class LensDataSheet;
    void notify() const {
        if (onNotify) onNotify();
    }
    std::string text_;
    bool enabled_ = true;
    bool visible_ = true;
    std::int32_t fore_ = kBlack;
    int value_ = 0;
    bool alwaysFires_ = false; // options and lists run their handler on every selection
};

// What the sheet asks of the program around it. The gui connects these to
// message boxes, the main window and the dialogs; tests script them.
struct SheetHooks {
    // A message box with an OK button and the default title.
    std::function<void(const std::string&)> message;
    // A Yes/No question; true for Yes.
    std::function<bool(const std::string& prompt, const std::string& title)> askYesNo;
    // Enables the design commands of the main window (menus and toolbar).
    std::function<void()> enableDesignCommands;
    // A commit changed the design.
    std::function<void()> committed;
    // Recomputes the indices at the current conditions; it commits itself.
    std::function<void()> correctIndices;
    // The wavelength dialog, modal.
    std::function<void()> showWavelengthDialog;
    // The catalog picker or typed-index dialog of a medium code, modal.
    std::function<void(int mediumCode)> openMediumDialog;
    // The conic (2) or high-order (3) coefficient dialog for grid row `row`, modal.
    std::function<void(int row, int typeCode)> openSurfaceDialog;
    // Loads the coefficient dialog hidden and empties its boxes (SPHERE chosen).
    std::function<void()> clearSurfaceDialog;
    // The design as a design file would hold it (its notes and half-field
    // angles apart, which the sheet holds): two designs whose files would
    // read alike are saved alike. Unset, every field of the system counts
    // (SameSystem).
    std::function<std::string(const Design&)> fileImage;
};

class LensDataSheet {
public:
    explicit LensDataSheet(Design& design);
    LensDataSheet(const LensDataSheet&) = delete;
    LensDataSheet& operator=(const LensDataSheet&) = delete;

    Design& design() { return design_; }
    const Design& design() const { return design_; }

    SheetHooks hooks;
    // Called after any change of the sheet, for the window to follow.
    std::function<void()> onChanged;
    // Whether the design differs from what was last opened, created or
    // saved, as its file would hold it (hooks.fileImage), in its half-field
    // angles, or in what was typed into the sheet and not yet committed, as
    // the commit would read it (a number by its value). So nothing typed is
    // lost, and a design its file cannot tell from the one saved is never
    // taken for a changed one.
    bool unsaved() const;
    // What the sheet and its design hold now was just opened, created or
    // saved.
    void markSaved();

    // --- the controls, by their names in the window ---
    TextTable MSFlexGrid1;
    SheetControl txtnumsup, Label12;
    SheetControl Text1, Text2, Text3, Txtangolo, TxtangoloX, Txtcaratteristiche;
    SheetControl Check1, Check2, Option1, Option2;
    SheetControl Label4, Label6, Label7, Label8, Label10, Label15, Label18;
    SheetControl Lblnome, Lblbfl, Lblfocale, Lblrappfoc, LblImage;
    SheetControl cmdupdate, CmdWLSel;
    SheetControl txtDataEntry, ComboGlass, Combotipo; // the floating editors
    int GridHeight = 0;                               // twips
    int FormWidth = 0;                                // twips
    int FormHeight = 0;

    // Whether the window is loaded; a reset of the design unloads it and the
    // next access loads it afresh.
    bool loaded() const { return loaded_; }
    void Form_Load();
    void Unload() { loaded_ = false; }
    // Loads the sheet if it is not loaded.
    LensDataSheet& ensureLoaded();

    // --- handlers of the window ---
    void txtnumsup_change();
    void Option1_Click();
    void Option2_Click();
    void Check1_Click();
    void Check2_Click();
    void CmdWLSel_Click();
    // Selects an object option as a user's click or a writer does.
    void chooseInfinity() { Option1.setValue(1); }
    void chooseFinite() { Option2.setValue(1); }

    // Key filters: true when the key is accepted; a refused key shows
    // " Invalid entry".
    bool Txtangolo_KeyPress(int code);
    bool TxtangoloX_KeyPress(int code) { return Txtangolo_KeyPress(code); }
    bool Txtcaratteristiche_KeyPress(int code);

    // "UPDATE PARAMETERS". False when the commit failed (its message shown).
    bool cmdupdate_Click();
    // Counts the commits that found the design changed since the commit
    // before, by them or by whatever wrote it in between (a dialog that
    // writes the design itself and then commits): a window filled from the
    // design at one count shows it as it still is while the count stays.
    std::uint64_t revision() const { return revision_; }
    // Every command that changes the design in place calls this first. A
    // text editor left open over a cell would otherwise write its text back
    // over what the command wrote, at the command's own commit; instead what
    // it holds is committed now with the rest of the sheet, and the command
    // works on that design. False when that commit failed (its message
    // shown): the command then stops, changing nothing. True at once when no
    // editor is open. A command that replaces the whole design does not call
    // it: its write of the editor's cell closes the editor, text and all
    // (the grid watches the cell, see TextTable::watchEditor).
    bool commitOpenEditor();

    // --- grid editing ---
    void MSFlexGrid1_Click();     // on the current cell
    void MSFlexGrid1_LeaveCell(); // before the current cell moves
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_Scroll();
    // Moves the current cell as a click does: leave, move, click.
    void clickCell(int row, int col);
    // A key typed in the floating text editor; true when accepted
    // (IsCellNumberKey).
    bool txtDataEntry_KeyPress(int code);
    void CommitGridEdit();
    void ComboGlass_Click();
    void Combotipo_Click();
    // Grid row being given a medium while a picker is open.
    int GlassPickSurface = 0;

    // --- the surface-type dialog, for the grid's current row ---
    // OK: stores the type of the chooser's position (1 CONIC, 2 HIGH-ORDER)
    // with the values read from the boxes, then commits. A box that still
    // shows the row's value as the dialog wrote it (StrDouble) keeps that
    // value whole.
    void StoreSurfaceCoefficients(const std::string& k, const std::string& a4,
                                  const std::string& a6, const std::string& a8);
    // Cancel: selects the row's stored type again in the chooser.
    void CancelSurfaceCoefficients();

    // Grid height for `n` surface rows, twips.
    static int GridHeightFor(int n);

private:
    void notify();
    void formatRows(int n);
    void commit();
    void firstOrder();
    // 20 degrees and 1 atmosphere, now and for the analyses, marked as set.
    void setStandardConditions();

    // Whether the design is the one last opened, created or saved, as far
    // as its file tells.
    bool designAsSaved() const;
    // The texts the commit reads but the half-field angles, and an open cell
    // editor's where it differs from its cell's; a text the commit reads as
    // a number stands for that number.
    struct Texts {
        std::vector<std::string> cells, boxes;
        bool operator==(const Texts&) const = default;
    };
    Texts texts() const;

    Design& design_;
    Design committed_;     // the design as the last commit left it
    Texts committedTexts_; // and the sheet's texts then
    Design saved_;         // the design as it was last opened, created or saved
    std::string savedAngleY_, savedAngleX_;
    std::uint64_t revision_ = 0;
    bool loaded_ = false;
    bool inSurfaceDialog_ = false;
};

} // namespace voran
