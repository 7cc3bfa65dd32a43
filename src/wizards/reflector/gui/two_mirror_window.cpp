/*
 * Runs three two-mirror designers from one window class and one constant table for each. The
 * constructor lays out inputs, results, conic cells and writer buttons in table order and appends
 * them to reads_, results_, conics_ and writers_; the later methods find a control again by that
 * same order. A calculation reads the boxes by role, solves, keeps the solution and shows it. The
 * writers start disabled, and a calculation without failure enables them; each one commits the
 * kept solution in its own mirror form.
 */
#include "wizards/reflector/gui/two_mirror_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/errors.h"
#include "common/number_text.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/wrap_button.h"
#include "wizards/common/gui/two_mirror_results.h"
#include "wizards/common/gui/two_mirror_sketch.h"

namespace voran {

// --- window tables

struct InputSpec {
    // Object name of the box; its caption label gets the same name with "Caption" in front, so
    // Text1 goes with CaptionText1.
    const char* name;
    const char* caption;
    // Decides which solver input receives the number, so rows can be reordered without touching
    // the calculation.
    PredesignInput role;
};

// One conic cell: a fixed caption, or the computed constant when null.
struct ConicCell {
    const char* name;
    // A fixed text is written once by the constructor and left alone by showSolution.
    const char* fixed;
};

// A button with the column of two conic cells that belongs to it. Cells are created primary first,
// so writer k owns conics_[2k] and conics_[2k + 1].
struct WriterSpec {
    const char* name;
    const char* caption;
    // Used twice: to look up the conics shown in this column and to commit the design, so what is
    // shown and what is written belong to the same form.
    TwoMirrorForm form;
    ConicCell primary, secondary;
};

// Everything that differs between the windows. The order within each vector is also the order on
// screen and in the window's control lists.
struct TwoMirrorWindowSpec {
    PredesignWindowSpec frame;
    TwoMirrorOptions options;
    const char* heading;
    const char* calculation;
    std::vector<InputSpec> inputs;
    std::vector<ResultSpec> results;
    // Above the conic table: the hint beside the writers, or a heading.
    const char* tableHeading;
    const char* primaryRow;
    const char* secondaryRow;
    // Null also selects the layout: the writers then stand above their columns, and the rows start
    // lower to make room for them.
    const char* columnCaption; // over the conic column when the writer stands apart
    std::vector<WriterSpec> writers;
    int conicDecimals; // -1: plain number text (the conics are kept rounded)
    std::vector<SketchCaption> sketch;
};

namespace {

constexpr const char* kL4 =
    "Step 4 - Analyze this pre-design with VORAN (spherical aberration,coma,etc.)";
constexpr const char* kL5 = "         (design window will be minimized on the <Start bar>)";
constexpr const char* kL7 = "         (Predesign gives only third-order solution)";
constexpr const char* kL8 =
    "Step 6 - If necessary Maximize Design-window and change some parameters";
constexpr const char* kL9 = "Step 7 - Repeat step 3,4 and 5";
constexpr const char* kHint = "Click the buttons for design analysis-->  ";
constexpr const char* kPrimaryRow = " Primary     Mirror Conic Constant  K";
constexpr const char* kSecondaryRow = "Secondary Mirror Conic Constant  K";

// Has to be defined before the window tables that copy it: objects at namespace scope in one file
// are constructed in order of definition, so a later position would give those tables an
// unconstructed vector.
const std::vector<InputSpec> kFiveInputs = {
    {"Text1", "Effective Focal Length", PredesignInput::FocalLength},
    {"Text2", "F1 (Primary focal len.)", PredesignInput::PrimaryFocal},
    {"Text3", "D1 (primary diameter)", PredesignInput::Diameter},
    {"Text4", "E (primary- foc. plane)", PredesignInput::FocusDistance},
    {"Text5", "Df (field  diam.in mm) ", PredesignInput::FieldDiameter},
};

// This table switches the light shields on, and its last four results show them. In the conic
// table a -1 marks a paraboloid and a 0 a sphere; the Ritchey-Chretien column has no fixed cell
// because both of its conics are computed.
const TwoMirrorWindowSpec kCassegrain{
    {"Frmcassegrain",
     "Two Mirror Cassegrain type",
     10700,
     8000,
     21,
     "Two-mirrors Cassegrain-type Predesign",
     {"Step 1 - Enter all Cassegrain  Parameters",
      "Step 2 - Click on <Cassegrain Calculation> button",
      "Step 3 - Select the button(Cass.,R.-Chr.,Dall-K..) to analyze the project ", kL4, kL5,
      "Step 5 - When necessary change mirrors separation for corrected Primary-Focal plane "
      "distance",
      kL7, kL8, kL9}},
    {.layout = TwoMirrorLayout::Cassegrain, .lightShields = true},
    "Two-Mirrors  CASSEGRAIN  TYPE",
    "Two-Mirror Calculation",
    kFiveInputs,
    {{"Label59", "Primary Curv.Radius", Shown::PrimaryRadius, 3},
     {"Label15", "Secondary Curv.Radius", Shown::SecondaryRadius, 3},
     {"Label16", "S (primary-sec.  dist.)", Shown::Separation, 3},
     {"Label17", "D2 (second.mirr. diam)", Shown::SecondaryDiameter, 2},
     {"Label18", "Magnification", Shown::Magnification, 3},
     {"Label19", "Back Focal Length", Shown::BackFocus, 3},
     {"Label20", "Linear Obstruction %", Shown::Obstruction, 2},
     {"Label21", "Aperture Ratio ", Shown::ApertureRatio, 2},
     {"Label52", "Ls (light-shield length)", Shown::ShieldLs, 2},
     {"Label53", "Lp (light-shield length)", Shown::ShieldLp, 2},
     {"Label54", "Ds (light-shield Diam.)", Shown::ShieldDs, 2},
     {"Label55", "Dp (light-shield Diam.)", Shown::ShieldDp, 2}},
    kHint,
    kPrimaryRow,
    kSecondaryRow,
    nullptr,
    {{"CommandCass",
      "Cassegrain",
      TwoMirrorForm::Classical,
      {"Label29", "-1"},
      {"Label30", nullptr}},
     {"CommandDall",
      "Dall-Kirkham",
      TwoMirrorForm::DallKirkham,
      {"Label31", nullptr},
      {"Label32", "0"}},
     {"CommandRitchey",
      "Ritchey-Chretien",
      TwoMirrorForm::RitcheyChretien,
      {"Label33", nullptr},
      {"Label34", nullptr}},
     {"CommandPress",
      "Pressmann-Camichel",
      TwoMirrorForm::PressmannCamichel,
      {"Label35", "0"},
      {"Label36", nullptr}}},
    4,
    {{"Primary mirror", 0.66, 0.97},
     {"Secondary mirr.", 0.12, 0.97},
     {"D1", 0.85, 0.12},
     {"D2", 0.2, 0.34},
     {"F1", 0.45, 0.93},
     {"S", 0.45, 0.78},
     {"E", 0.86, 0.78},
     {"BFL", 0.62, 0.86},
     {"Df", 0.97, 0.38},
     {"Ds", 0.24, 0.2},
     {"Dp", 0.66, 0.62},
     {"Ls", 0.27, 0.1},
     {"Lp", 0.77, 0.62}}};

// Uses the same four forms as the Cassegrain table under Gregorian names: aplanatic is
// RitcheyChretien, spherical primary is PressmannCamichel and spherical secondary is DallKirkham.
// A change to the handling of one form therefore reaches both windows.
const TwoMirrorWindowSpec kGregorian{
    {"Frmgregory",
     "Two-Mirror Gregory type",
     11200,
     7700,
     21,
     "Two-mirrors Gregory type Predesign",
     {"Step 1 - Enter all Gregory Parameters", "Step 2 - Click on <Gregory Calculation> button",
      "Step 3 - Select the button to analyze your design", kL4, kL5,
      "Step 5 - When necessary change mirror/s Conic costant or separation ",
      "         (Predesign gives only third-order solution, not exact solution)", kL8, kL9}},
    {.layout = TwoMirrorLayout::Gregorian},
    "GREGORY  (Gregorian)  Type",
    "GREGORY Calculation",
    kFiveInputs,
    {{"Label24", "Primary Curv.Radius", Shown::PrimaryRadius, 3},
     {"Label15", "Secondary Curv.Radius", Shown::SecondaryRadius, 3},
     {"Label16", "S (primary-sec.  dist.)", Shown::Separation, 3},
     {"Label17", "D2 (second.mirr. diam)", Shown::SecondaryDiameter, 2},
     {"Label26", "A (sec.-prim.focus dist.)", Shown::FocusToSecondary, 2},
     {"Label18", "Magnification", Shown::Magnification, 3},
     {"Label19", "Back Focal Length", Shown::BackFocus, 3},
     {"Label20", "Linear Obstruction %", Shown::Obstruction, 2},
     {"Label21", "Aperture Ratio ", Shown::ApertureRatio, 2}},
    kHint,
    kPrimaryRow,
    kSecondaryRow,
    nullptr,
    {{"CommandClassic",
      "Gregory (classic)",
      TwoMirrorForm::Classical,
      {"Label36", "-1"},
      {"Label45", nullptr}},
     {"CommandAplan",
      "Aplanatic-Gregory",
      TwoMirrorForm::RitcheyChretien,
      {"Label46", nullptr},
      {"Label48", nullptr}},
     {"CommandPrimsfer",
      "Gregory (spher.Primary)",
      TwoMirrorForm::PressmannCamichel,
      {"Label49", "0"},
      {"Label50", nullptr}},
     {"CommandSecsfer",
      "Gregory (spher.Sec.)",
      TwoMirrorForm::DallKirkham,
      {"Label51", nullptr},
      {"Label52", "0"}}},
    4,
    {{"Primary mirror", 0.7, 0.97},
     {"Second.mirr.", 0.02, 0.97},
     {"S", 0.45, 0.72},
     {"A", 0.17, 0.6},
     {"F1", 0.55, 0.6},
     {"E", 0.88, 0.72},
     {"BFL", 0.5, 0.86},
     {"D1", 0.86, 0.12},
     {"D2", 0.1, 0.3},
     {"Df", 0.97, 0.38}}};

// The single writer and the column caption go together, since the caption moves the button beside
// the cells. The 5 in the options goes to the solver, while the -1 further down only governs how
// the conics are printed.
const TwoMirrorWindowSpec kCouder{
    {"FrmCouder",
     "Two-mirror Couder-Schwarschild type",
     10400,
     7500,
     21,
     "Two-mirrors Schwarzschild-Couder type Predesign",
     {"Step 1 - Enter all Couder Parameters", "Step 2 - Click on <Couder Calculation> button",
      "Step 3 - Click the OK button for project analysis", kL4, kL5,
      "Step 5 - When necessary change mirror/s conic costant or separation ", kL7, kL8, kL9}},
    {.layout = TwoMirrorLayout::Couder, .conicDecimals = 5},
    "COUDER- SCHWARZSCHILD TYPE",
    "COUDER Calculation",
    {{"Text1", "Effective Focal Length", PredesignInput::FocalLength},
     {"Text2", "Max Linear Obst. (%)", PredesignInput::Obstruction},
     {"Text3", "D1 (Primary mirr. Diam)", PredesignInput::Diameter}},
    {{"Label59", "Primary Curv.Radius", Shown::PrimaryRadius, 3},
     {"Label15", "Secondary Curv.Radius", Shown::SecondaryRadius, 3},
     {"Label16", "S (primary-sec.  dist.)", Shown::Separation, -1},
     {"Label17", "D2 (second.mirr. diam)", Shown::SecondaryDiameter, -1},
     {"Label18", "Magnification", Shown::Magnification, -1},
     {"Label19", "Back Focal Length", Shown::BackFocus, 3},
     {"Label20", "Linear Obstruction %", Shown::Obstruction, 2},
     {"Label21", "Aperture Ratio ", Shown::ApertureRatio, 2}},
    "Anastigmatic Curved-Field Design",
    "Primary  Mirror     ",
    "Secondary  Mirror ",
    "Conic  Constant  K",
    {{"CommandCouderanast",
      "O.K.  ANALYZE",
      TwoMirrorForm::RitcheyChretien,
      {"Label25", nullptr},
      {"Label26", nullptr}}},
    -1,
    {{"F1", 0.5, 0.93},
     {"S", 0.5, 0.78},
     {"A", 0.12, 0.62},
     {"BFL", 0.2, 0.86},
     {"D2", 0.1, 0.3},
     {"D1", 0.86, 0.12}}};

QLabel* Heading(QWidget* parent, const char* name, const char* text, double left, double top,
                double width, double height = 300) {
    QLabel* l = MakeCaption(parent, QString::fromLatin1(name), QString::fromLatin1(text), left, top,
                            width, height);
    // The font is changed in a copy and set back, so the label keeps its family and size and gains
    // only the weight.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// --- the window

TwoMirrorWindow::TwoMirrorWindow(const TwoMirrorWindowSpec& spec, CommandRegistry& app,
                                 LensDataSheet& sheet, QWidget* parent)
    : PredesignWindow(spec.frame, app, sheet, parent), spec_(spec) {
    QWidget* b = body();
    const double width = spec.frame.widthTwips;
    // Top left the data, top right the drawing; the results across the
    // middle in two columns; the conic constants under their writers.
    Heading(b, "LabelHeading", spec.heading, 240, 60, 4200);
    Heading(b, "LabelInput", "DATA  INPUT", 240, 420, 2000);
    double y = 780;
    for (const InputSpec& in : spec.inputs) {
        MakeCaption(b, QStringLiteral("Caption%1").arg(QLatin1String(in.name)),
                    QString::fromLatin1(in.caption), 240, y, 2550, 285);
        // Keeps the box together with its role; both the calculation and the failure text work
        // from this list.
        reads_.push_back({inputBox(in.name, 2850, y - 15, 1500, 315), in.role});
        y += 390;
    }
    auto* calc = MakeControl<QPushButton>(b, "Command1", 240, y + 60, 4110, 450);
    calc->setText(QString::fromLatin1(spec.calculation));
    connect(calc, &QPushButton::clicked, this, [this] { RunTwoMirrorCalculation(); });
    // Five inputs leave y at 2730, so the results start at 3330. Couder's three leave it at 1950,
    // which would give 2550; the floor of 3000 keeps the sketch at least 2760 high.
    const double top = std::max(y + 600, 3000.0);
    // Created with the body as parent, which makes Qt delete it together with the body.
    auto* sketch = new TwoMirrorSketch(b, {.layout = spec.options.layout,
                                           .shields = spec.options.lightShields,
                                           .captions = spec.sketch});
    sketch->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(sketch, 4650, 120, width - 4650 - 240, top - 240);

    Heading(b, "LabelResults", "RESULTS", 240, top, 2000);
    // Rounded up so that an odd count puts the extra row on the left: 12 results give 6 and 6, 9
    // give 5 and 4.
    const int perColumn = static_cast<int>((spec.results.size() + 1) / 2);
    const double columnWidth = (width - 480) / 2;
    double resultsEnd = top;
    for (std::size_t k = 0; k < spec.results.size(); ++k) {
        const ResultSpec& r = spec.results[k];
        // The whole-number division picks the column and the remainder below picks the row. With 5
        // rows to a column, result 5 opens the right column at row 0.
        const double left = 240 + static_cast<double>(k / perColumn) * columnWidth;
        const double rowTop = top + 360 + static_cast<double>(k % perColumn) * 330;
        MakeCaption(b, QStringLiteral("Caption%1").arg(QLatin1String(r.name)),
                    QString::fromLatin1(r.caption), left, rowTop, 2600, 285);
        results_.push_back(
            MakeValueLabel(b, QString::fromLatin1(r.name), left + 2700, rowTop, 1600, 285));
        // Bottom edge of the lowest result row. The conic table hangs from it, so adding results
        // moves the table down.
        resultsEnd = std::max(resultsEnd, rowTop + 285);
    }

    // The conic table: one column per writer, the button above its cells.
    // Its captions are long: they wrap onto two lines.
    const double tableTop = resultsEnd + 120;
    const double captionWidth = 2500, gap = 100, rowHeight = 420, rowStep = 450;
    const double cellsLeft = 240 + captionWidth + gap;
    const double columns = static_cast<double>(spec.writers.size());
    // Shares the space right of the row captions among the writers, up to 1800 each. Cassegrain
    // gets (10700 - 400 - 2840) / 4 - 100 = 1765; Gregory would get 1890 and is held at 1800.
    const double cell = std::min(1800.0, (width - 400 - cellsLeft) / columns - gap);
    Heading(b, "LabelTable", spec.tableHeading, 240, tableTop, captionWidth, 450)
        ->setWordWrap(true);
    // Leaves 120 below the 600-high buttons that stand above the cells. With a column caption the
    // button is at the side, and 510 is enough.
    double rowsTop = tableTop + 720;
    if (spec.columnCaption) {
        Heading(b, "LabelColumn", spec.columnCaption, cellsLeft, tableTop, cell + 300);
        rowsTop = tableTop + 510;
    }
    const char* rowCaptions[2][2] = {{"LabelPrimaryRow", spec.primaryRow},
                                     {"LabelSecondaryRow", spec.secondaryRow}};
    for (int r = 0; r < 2; ++r)
        MakeCaption(b, QString::fromLatin1(rowCaptions[r][0]),
                    QString::fromLatin1(rowCaptions[r][1]), 240, rowsTop + r * rowStep,
                    captionWidth, rowHeight)
            ->setWordWrap(true);
    for (std::size_t k = 0; k < spec.writers.size(); ++k) {
        const WriterSpec& w = spec.writers[k];
        const double left = cellsLeft + static_cast<double>(k) * (cell + gap);
        // A lone writer stands beside its column, the others above theirs.
        auto* button = spec.columnCaption
                           ? MakeControl<WrapButton>(b, QString::fromLatin1(w.name),
                                                     left + cell + 300, rowsTop, 2400, 720)
                           : MakeControl<WrapButton>(b, QString::fromLatin1(w.name), left, tableTop,
                                                     cell, 600);
        button->setText(QString::fromLatin1(w.caption));
        // There is nothing to commit until a calculation has succeeded.
        button->setEnabled(false);
        // A copy for the click handler, which runs long after the loop's reference w has gone out
        // of scope.
        const TwoMirrorForm form = w.form;
        connect(button, &QPushButton::clicked, this, [this, form] { WriteTwoMirror(form); });
        writers_.push_back(button);
        // Centres the 285-high cell on the 420-high caption beside it, that is 67.5 lower.
        double cellTop = rowsTop + (rowHeight - 285) / 2;
        // The order primary, then secondary is what showSolution relies on when it counts through
        // conics_.
        for (const ConicCell& c : {w.primary, w.secondary}) {
            QLabel* l = MakeValueLabel(b, QString::fromLatin1(c.name), left, cellTop, cell, 285);
            // A computed cell stays empty until the first solution is shown.
            if (c.fixed) l->setText(QString::fromLatin1(c.fixed));
            conics_.push_back(l);
            cellTop += rowStep;
        }
    }
}

void TwoMirrorWindow::RunTwoMirrorCalculation() {
    try {
        // Inputs without a box in this window, such as the primary focal length in Couder, keep
        // the values a new TwoMirrorInputs starts with.
        TwoMirrorInputs in;
        for (const PredesignBox& r : reads_) {
            const double v = Val(r.box->text().toStdString());
            switch (r.input) {
            case PredesignInput::FocalLength: in.focalLength = v; break;
            case PredesignInput::PrimaryFocal: in.primaryFocal = v; break;
            case PredesignInput::Diameter: in.diameter = v; break;
            case PredesignInput::FocusDistance: in.primaryToFocus = v; break;
            case PredesignInput::FieldDiameter: in.fieldDiameter = v; break;
            // Typed in percent but solved as a fraction: 30 becomes 0.3.
            case PredesignInput::Obstruction: in.obstruction = v / 100; break;
            default: break;
            }
        }
        // The assignment happens only if the solver returns, so an error thrown by it leaves the
        // previous solution in place.
        solution_ = SolveTwoMirror(in, spec_.options);
    } catch (const MathError& e) {
        // What is shown and kept is the last whole solution, which the boxes
        // no longer give: nothing may be committed until they do again.
        enableWriters(false);
        MsgBox(inputFailureText(QStringLiteral("Data Input ERROR! "), &e, reads_));
        return;
    }
    // Shown before the shield result is looked at, because the mirror values are displayed even
    // when the shields could not be computed.
    showSolution(*solution_);
    switch (solution_->shieldFailure) {
    case ShieldFailure::None: enableWriters(true); break;
    case ShieldFailure::NegativeDiscriminant:
        MsgBox(QStringLiteral("Error!"));
        MsgBox(inputFailureText(QStringLiteral("Data Input ERROR! "), nullptr, reads_));
        break;
    case ShieldFailure::Arithmetic:
        MsgBox(inputFailureText(QStringLiteral("Data Input ERROR! "), nullptr, reads_));
        break;
    }
}

void TwoMirrorWindow::showSolution(const TwoMirrorSolution& s) {
    for (std::size_t k = 0; k < spec_.results.size(); ++k) {
        // The constructor created results_[k] from this same entry, so the index alone links the
        // label to its quantity and decimals.
        const ResultSpec& r = spec_.results[k];
        // Shields of another calculation must not stand beside this one's.
        if (IsShield(r.value) && !s.shields)
            results_[k]->clear();
        else
            results_[k]->setText(ShownText(s, r));
    }
    // Runs through conics_ across all writers, two cells for each.
    std::size_t cell = 0;
    for (const WriterSpec& w : spec_.writers) {
        const MirrorConics& k = s.conics(w.form);
        // Pairs each table cell with its computed constant, in the order in which the constructor
        // created the labels.
        const std::pair<const ConicCell*, std::optional<double>> cells[2] = {
            {&w.primary, k.primary}, {&w.secondary, k.secondary}};
        for (const auto& [spec, value] : cells) {
            if (!spec->fixed && value)
                conics_[cell]->setText(DecimalsText(*value, spec_.conicDecimals));
            // Counted for fixed cells too. In the Cassegrain table the fixed 0 of Dall-Kirkham is
            // cell 3; without counting it, the Ritchey-Chretien primary would land there instead
            // of in cell 4.
            ++cell;
        }
    }
}

void TwoMirrorWindow::enableWriters(bool on) {
    for (QPushButton* w : writers_)
        w->setEnabled(on);
}

// The form is chosen only here, so one calculation serves all the writers and a second form can be
// tried without solving again.
void TwoMirrorWindow::WriteTwoMirror(TwoMirrorForm form) {
    // Does nothing while no calculation has produced a solution.
    if (solution_) commitDesign(TwoMirrorCommit(*solution_, form));
}

// --- the three windows

Frmcassegrain::Frmcassegrain(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : TwoMirrorWindow(kCassegrain, app, sheet, parent) {}

// The table is a constant at namespace scope and so outlives any window built from it during the
// program's run.
Frmgregory::Frmgregory(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : TwoMirrorWindow(kGregorian, app, sheet, parent) {}

// Needs no code of its own for the single-writer layout: the column caption in kCouder makes the
// shared constructor place the button beside its cells.
FrmCouder::FrmCouder(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : TwoMirrorWindow(kCouder, app, sheet, parent) {}

} // namespace voran
