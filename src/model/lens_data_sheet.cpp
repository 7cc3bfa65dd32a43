/*
 * Keeps the state of the lens-data controls and grid, runs the handlers behind them, and decides
 * whether anything is unsaved. A change made through a control's setter first notifies the view
 * and then runs that control's handler, which may write the design, change other controls or start
 * a commit. Form_Load puts every control back to its opening state without running handlers, and
 * sizes the grid to the design. Unsaved work is found by comparing the sheet's texts with those of
 * the last commit, and the design and its two angles with copies taken at the last save.
 */
#include "model/lens_data_sheet.h"

#include <array>
#include <charconv>
#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"

namespace voran {

namespace {

// Heading, width and alignment of one grid column; Form_Load applies them to row 0 and the column.
struct ColumnLook {
    const char* header;
    int width;
    CellAlign align;
};
// Element c describes grid column c, so the order must follow the kCol constants. Too many entries
// do not compile, but too few do, and leave a null header that Form_Load would turn into a string.
constexpr std::array<ColumnLook, kGridColumns> kColumns{{
    // Widths fit the bold headers at the program font.
    {"Surf.", 580, CellAlign::Default},
    {"A.Stop", 740, CellAlign::Centre},
    {"Half-Diam.", 1140, CellAlign::Left}, // wide enough for its bold header
    {"Curv.Radius", 1280, CellAlign::Left},
    {" Thickness", 1280, CellAlign::Left},
    {"  MEDIUM", 1200, CellAlign::Left},
    {"Glass/Index", 1280, CellAlign::Left},
    {"Surf. Type", 1200, CellAlign::Centre},
}};
// GridHeightFor allows for these heights: 12 surfaces take 480 + 12 * 298 = 4056 of the 4140 it
// returns. Change them together.
constexpr int kHeaderRowHeight = 480;
constexpr int kSurfaceRowHeight = 298;

} // namespace

// ---------------------------------------------------------------- controls

void SheetControl::setText(std::string text) {
    // An equal text runs no handler, so a handler may write a control back to what it already
    // holds without starting a new round.
    if (text == text_) return;
    text_ = std::move(text);
    // The view is told before the handler runs, so it sees the new text even when the handler goes
    // on to change other controls.
    notify();
    if (onChange) onChange();
}

void SheetControl::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    notify();
}

void SheetControl::setVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    notify();
}

void SheetControl::setForeColour(std::int32_t rgb) {
    if (rgb == fore_) return;
    fore_ = rgb;
    notify();
}

void SheetControl::setValue(int v) {
    // With alwaysFires_ an unchanged value still goes through, so picking the selected list entry
    // again runs its handler.
    if (v == value_ && !alwaysFires_) return;
    value_ = v;
    notify();
    if (onChange) onChange();
}

// ---------------------------------------------------------------- the sheet

LensDataSheet::LensDataSheet(Design& design) : design_(design), committed_(design), saved_(design) {
    // The lambdas below capture this sheet's address, which holds because the class can be neither
    // copied nor assigned.
    auto follow = [this] { notify(); };
    for (SheetControl* c : {&txtnumsup, &Label12,   &Text1,        &Text2,
                            &Text3,     &Txtangolo, &TxtangoloX,   &Txtcaratteristiche,
                            &Check1,    &Check2,    &Option1,      &Option2,
                            &Label4,    &Label6,    &Label7,       &Label8,
                            &Label10,   &Label15,   &Label18,      &Lblnome,
                            &Lblbfl,    &Lblfocale, &Lblrappfoc,   &LblImage,
                            &cmdupdate, &CmdWLSel,  &txtDataEntry, &ComboGlass,
                            &Combotipo})
        c->onNotify = follow;
    MSFlexGrid1.onChange = follow;
    txtnumsup.onChange = [this] { txtnumsup_change(); };
    Check1.onChange = [this] { Check1_Click(); };
    Check2.onChange = [this] { Check2_Click(); };
    // Selecting an option deselects the other and runs its handler, every time.
    Option1.alwaysFires_ = Option2.alwaysFires_ = true;
    Option1.onChange = [this] {
        // Options fire on every setValue, so clearing one also arrives here and must not count as
        // selecting it.
        if (Option1.value_ == 0) return;
        // The other option is cleared through its field, as setValue would run that option's
        // handler too.
        Option2.value_ = 0;
        Option1_Click();
    };
    Option2.onChange = [this] {
        if (Option2.value_ == 0) return;
        Option1.value_ = 0;
        Option2_Click();
    };
    ComboGlass.alwaysFires_ = Combotipo.alwaysFires_ = true;
    ComboGlass.onChange = [this] { ComboGlass_Click(); };
    Combotipo.onChange = [this] { Combotipo_Click(); };
    markSaved(); // nothing to save yet
}

void LensDataSheet::notify() {
    if (onChanged) onChanged();
}

// ---------------------------------------------------------------- saved or not

namespace {
// A text the commit reads as a number, as that number: "+ 1", "1" and
// "1.0" alike. Any other text stands for itself.
std::string AsRead(const std::string& text) {
    if (!IsNumberText(text)) return text;
    // The shortest form of a double that reads back exactly needs at most 24 characters, so the
    // conversion cannot run out of room and its error code is not tested.
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), Val(text)).ptr;
    return "#" + std::string(digits.data(), end);
}
} // namespace

LensDataSheet::Texts LensDataSheet::texts() const {
    Texts t;
    const TextTable& g = MSFlexGrid1;
    // Whether the commit reads cell (r, c) as a number.
    auto numeric = [&g](int r, int c) {
        if (r < 1) return false;
        if (c == kColHalfDiameter || c == kColRadius || c == kColThickness) return true;
        if (c != kColGlass) return false;
        const std::string& medium = g.text(r, kColMedium);
        return medium == MediumCellText(0) || medium == MediumCellText(1);
    };
    t.cells.reserve(static_cast<std::size_t>(g.rows() * g.cols()));
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            t.cells.push_back(numeric(r, c) ? AsRead(g.text(r, c)) : g.text(r, c));
    // (The half-field angles are the design's only store: compared by value.)
    for (const SheetControl* box : {&txtnumsup, &Text1, &Text2, &Text3})
        t.boxes.push_back(AsRead(box->text()));
    t.boxes.push_back(Txtcaratteristiche.text());
    for (const SheetControl* choice : {&Option1, &Option2, &Check1, &Check2})
        t.boxes.push_back(std::to_string(choice->value()));
    // An open editor holds what the commit writes into its cell; the cell
    // itself holds the text before the last key, which the commit replaces.
    const int r = g.row(), c = g.col();
    // Cells were pushed row by row, so cell (r, c) is element r * cols + c. With 8 columns, row 2
    // column 3 is element 19. The bounds are tested first because the current cell may lie outside
    // the grid.
    if (txtDataEntry.visible() && r >= 0 && r < g.rows() && c >= 0 && c < g.cols())
        t.cells[static_cast<std::size_t>(r * g.cols() + c)] =
            numeric(r, c) ? AsRead(txtDataEntry.text()) : txtDataEntry.text();
    return t;
}

namespace {
// Whether two texts of an angle box hold the same angle.
bool SameAngle(const std::string& a, const std::string& b) {
    // Equal texts match before any reading, so a text that Val rejects still equals itself.
    // Otherwise values decide, and "5" and "5.0" are the same angle.
    if (a == b) return true;
    try {
        return Val(a) == Val(b);
    } catch (const MathError&) {
        return false;
    }
}
} // namespace

bool LensDataSheet::designAsSaved() const {
    // The field comparison comes first because it settles the usual case without building two file
    // images. Designs that differ in some field can still be equal as files, which only the hook
    // can tell.
    if (SameSystem(design_, saved_)) return true;
    if (!hooks.fileImage) return false;
    try {
        return hooks.fileImage(design_) == hooks.fileImage(saved_);
    } catch (const std::exception&) {
        return false; // a design no file can hold is not the one saved
    }
}

bool LensDataSheet::unsaved() const {
    // The angles are compared with their values at the last save and not at the last commit, so
    // committing a new angle does not make it count as saved.
    return texts() != committedTexts_ || !designAsSaved() ||
           !SameAngle(Txtangolo.text(), savedAngleY_) ||
           !SameAngle(TxtangoloX.text(), savedAngleX_);
}

void LensDataSheet::markSaved() {
    // Text typed but not yet committed becomes part of the baseline too, so it no longer counts as
    // unsaved.
    committedTexts_ = texts();
    saved_ = design_;
    savedAngleY_ = Txtangolo.text();
    savedAngleX_ = TxtangoloX.text();
}

// Grows by 300 a row up to 4140 at 12 surfaces, then stays at 4400 however many follow. From 14
// surfaces on, the rows (480 + 14 * 298 = 4652) are taller than the grid.
int LensDataSheet::GridHeightFor(int n) { return n <= 12 ? 300 * n + 540 : 4400; }

LensDataSheet& LensDataSheet::ensureLoaded() {
    if (!loaded_) Form_Load();
    return *this;
}

// Numbers rows 1 to n and colours their first and glass cells, then gives the heading row its
// look. It has to run again whenever the row count grows, as added rows have neither.
void LensDataSheet::formatRows(int n) {
    CellStyle header;
    header.back = kHeaderBack;
    header.fore = kHeaderFore;
    header.bold = true;
    for (int r = 1; r <= n; ++r) {
        MSFlexGrid1.setText(r, kColSurface, SurfaceNumberText(r));
        MSFlexGrid1.setStyle(r, kColSurface, header);
        MSFlexGrid1.setBack(r, kColGlass, kGlassCellBack);
    }
    for (int c = 0; c < kGridColumns; ++c)
        MSFlexGrid1.setStyle(0, c, header);
}

void LensDataSheet::setStandardConditions() {
    design_.CurrentTemperature = design_.AmbientTemperature = 20;
    design_.CurrentPressure = design_.AmbientPressure = 1;
    design_.EnvironmentSet = true;
}

void LensDataSheet::Form_Load() {
    // What loading itself sets (the standard conditions, a first surface)
    // changes no design as opened or saved.
    const bool wasSaved = designAsSaved();
    // Set before the grid is touched, because grid changes notify the view, and a view that calls
    // ensureLoaded in response would otherwise start a second load.
    loaded_ = true;
    FormWidth = 11800;
    FormHeight = 7300;
    setStandardConditions();
    if (design_.SurfaceCount == 0) design_.SurfaceCount = 1;
    const int n = design_.SurfaceCount;

    // Fresh controls, as a newly created window has them.
    auto reset = [](SheetControl& c, const char* text, bool enabled = true, bool visible = true,
                    std::int32_t fore = kBlack, int value = 0) {
        c.text_ = text;
        c.enabled_ = enabled;
        c.visible_ = visible;
        c.fore_ = fore;
        c.value_ = value;
    };
    reset(Check1, "", true, true, kBlack, 1);
    reset(Label6, "Y Direction");
    reset(Txtangolo, "0");
    reset(Check2, "");
    reset(Label7, "X Direction", true, true, kGrey);
    reset(TxtangoloX, "0", false);
    reset(Option1, "Infinity", true, true, kBlack, 1);
    reset(Option2, "Finite");
    reset(Label10, "  Object  Dist.", false);
    reset(Text2, "0", false);
    reset(Label8, "  Object  Height", false, true, kGrey);
    reset(Text3, "0", false);
    reset(Label18, "Entr.Beam Half-Diam.");
    reset(Text1, "1");
    reset(CmdWLSel, "Wave Lengths Selection", false);
    reset(cmdupdate, "         OK", false);
    reset(Txtcaratteristiche, "");
    reset(Label12, "Number of Surf.", true, false);
    reset(txtnumsup, "", false, false);
    reset(Lblnome, "");
    reset(Lblbfl, "");
    reset(Lblfocale, "");
    reset(Lblrappfoc, "");
    reset(LblImage, "");
    reset(Label15, "Apert.  Ratio");
    reset(Label4, "# UNCENTERED  SYSTEM  #", true, false, Rgb(255, 0, 0));
    reset(txtDataEntry, "", true, false);
    // For the two lists the value is a position, and -1 means that nothing is selected.
    reset(ComboGlass, "", true, false, kBlack, -1);
    reset(Combotipo, "", true, false, kBlack, -1);
    GlassPickSurface = 0;

    // The grid is emptied before it is sized again, so that the new rows do not start from an
    // earlier load's cells.
    MSFlexGrid1.setRows(0);
    MSFlexGrid1.setCols(kGridColumns);
    MSFlexGrid1.setRows(n + 1);
    MSFlexGrid1.setCurrent(0, 0);
    MSFlexGrid1.setRowHeight(0, kHeaderRowHeight);
    for (int c = 0; c < kGridColumns; ++c) {
        MSFlexGrid1.setColWidth(c, kColumns[static_cast<std::size_t>(c)].width);
        MSFlexGrid1.setColAlign(c, kColumns[static_cast<std::size_t>(c)].align);
        MSFlexGrid1.setText(0, c, kColumns[static_cast<std::size_t>(c)].header);
    }
    for (int r = 1; r <= n; ++r)
        MSFlexGrid1.setRowHeight(r, kSurfaceRowHeight);
    GridHeight = GridHeightFor(n);
    // Row 1 exists even for an empty design, since the surface count was raised to at least 1
    // above.
    MSFlexGrid1.setText(1, kColStop, StopCellText(true));
    formatRows(n);
    // A window as it opens holds nothing typed.
    committedTexts_ = texts();
    if (wasSaved) saved_ = design_;
    notify();
}

// Turns the typed count into the design's surface count at once, without waiting for a commit. The
// sign is dropped and halves round to even, so "-5" gives 5 and "2.5" gives 2. A refused count
// leaves 0 in the design and the grid's rows as they were, with the OK button disabled.
void LensDataSheet::txtnumsup_change() {
    double count = 0;
    try {
        count = std::fabs(Val(txtnumsup.text()));
    } catch (const MathError&) {
        // A text that cannot be read becomes a huge count, so the range test below refuses it
        // along with the rest.
        count = 1e300;
    }
    // A count beyond the 16-bit range is refused like any other bad count.
    int n = count < 32767.5 ? static_cast<int>(RoundHalfEven(count)) : 0;
    if (n > kMaxSurfaces) n = 0;
    design_.SurfaceCount = static_cast<std::int16_t>(n);
    if (n == 0) {
        cmdupdate.setEnabled(false);
        if (hooks.message) hooks.message("Input Error");
        return;
    }
    cmdupdate.setEnabled(true);
    MSFlexGrid1.setRows(n + 1);
    for (int r = 1; r <= n; ++r)
        MSFlexGrid1.setRowHeight(r, kSurfaceRowHeight);
    GridHeight = GridHeightFor(n);
    formatRows(n);
    CmdWLSel.setEnabled(true);
    notify();
}

// Switches to an object at infinity, which the design stores as distance 0. The commit comes last
// because it reads the boxes that are reset here.
void LensDataSheet::Option1_Click() {
    design_.ObjectDistance = 0;
    Text2.setText("0");
    Text3.setText("0");
    Text2.setEnabled(false);
    Text3.setEnabled(false);
    Label8.setEnabled(false);
    Label8.setForeColour(kGrey);
    Label10.setEnabled(false);
    Label6.setEnabled(true);
    Label7.setEnabled(true);
    Txtangolo.setEnabled(true);
    TxtangoloX.setEnabled(true);
    Check1.setEnabled(true);
    Check2.setEnabled(true);
    Label15.setText("Aperture Ratio");
    cmdupdate_Click();
}

// Switches the sheet to a finite object but does not commit, so the design keeps its old object
// until the next commit reads the boxes.
void LensDataSheet::Option2_Click() {
    Text2.setEnabled(true);
    Text3.setEnabled(true);
    Label8.setEnabled(true);
    Label8.setForeColour(kBlack);
    Label10.setEnabled(true);
    Label6.setEnabled(false);
    Label7.setEnabled(false);
    Txtangolo.setEnabled(false);
    Txtangolo.setText("0");
    TxtangoloX.setEnabled(false);
    TxtangoloX.setText("0");
    Check1.setEnabled(false);
    Check2.setEnabled(false);
    // Runs Check2_Click only if the box was ticked, which is why the X angle is also cleared
    // directly above.
    Check2.setValue(0);
    Label15.setText("Image NA");
    Lblrappfoc.setText("");
}

void LensDataSheet::Check1_Click() {
    if (Check1.value() == 1)
        Txtangolo.setEnabled(true);
    else if (Check1.value() == 0)
        Txtangolo.setText("0");
}

// Unticking discards the X angle, as its text box is the only place that holds it; ticking again
// starts from 0.
void LensDataSheet::Check2_Click() {
    if (Check2.value() == 1) {
        Label7.setForeColour(kBlack);
        TxtangoloX.setEnabled(true);
    } else if (Check2.value() == 0) {
        Label7.setForeColour(kGrey);
        TxtangoloX.setEnabled(false);
        TxtangoloX.setText("0");
    }
}

void LensDataSheet::CmdWLSel_Click() {
    if (hooks.showWavelengthDialog) hooks.showWavelengthDialog();
}

// Judges one key without the text it joins, so accepted keys can still add up to something that is
// not a number. Code that reads the box has to allow for that, as SameAngle does.
bool LensDataSheet::Txtangolo_KeyPress(int code) {
    if (IsNumberKey(code)) return true;
    if (hooks.message) hooks.message(" Invalid entry");
    return false;
}

bool LensDataSheet::Txtcaratteristiche_KeyPress(int code) {
    // A double quote would end the notes early in a design file.
    if (code != 34) return true;
    if (hooks.message) hooks.message(" Invalid entry");
    return false;
}

} // namespace voran
