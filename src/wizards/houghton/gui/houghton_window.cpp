/*
 * Builds four Houghton predesign windows from constant tables, one per window, and runs their
 * calculation and write buttons. The constructor walks a table and sets input rows, buttons,
 * sketch and result labels at the places PlacesOf works out. The calculation button reads the
 * boxes, calls the table's calculation, fills the labels by name and keeps the result in state_. A
 * write button turns that kept state and the two thickness boxes into a commit for the lens data,
 * so it refuses while no state is kept.
 */
#include "wizards/houghton/gui/houghton_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRectF>
#include <array>
#include <cmath>
#include <string_view>

#include "common/errors.h"
#include "common/number_text.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/wrap_button.h"
#include "wizards/houghton/gui/houghton_sketch.h"

namespace voran {

// --- window tables

struct HoughtonInputSpec {
    // The object name of the box. The same name holds different quantities in different windows:
    // "Text3" is Df in kLurieInputs but DC in CassegrainInputs, so code must go by `value` and
    // `role`.
    const char* name;
    const char* caption;
    double HoughtonInputs::*value;
    PredesignInput role;
};

// A result row: its caption and one value label, or one per design column.
struct HoughtonResultRow {
    const char* caption;
    // Every name a calculation reports must stand in one of its window's rows, or labels_.at
    // throws std::out_of_range. Names must not repeat within a window, because they are the keys
    // of labels_.
    const char* first;
    const char* second = nullptr;
};

struct HoughtonWriterSpec {
    const char* name;
    const char* caption;
    // The number HoughtonCommit receives, so the order of the buttons is free: FrmHCassAsf lists
    // the aspheric-primary button first although that design's results stand in the second column.
    std::size_t design;
};

// The tables below are filled by position, so the order of these fields is part of each of them: a
// field inserted in the middle shifts the values after it. The last field has a default, which
// lets the stacked windows leave it out.
struct HoughtonWindowSpec {
    PredesignWindowSpec frame;
    const char* title;
    CorrectorGlassPlace glass;
    std::vector<HoughtonInputSpec> inputs; // the calculation's, above the thickness boxes
    const char* negativeCaption;           // the caption of "Text8"
    const char* calculationName;
    const char* calculationCaption;
    std::vector<HoughtonWriterSpec> writers;
    std::vector<HoughtonResultRow> single;                  // the rows of one value
    const char* tableHeading;                               // over the table; none for none
    std::array<const char*, 2> columnNames, columnCaptions; // none: one column
    std::vector<HoughtonResultRow> table;
    // Called outside any try block, so a calculation has to report its failures in the returned
    // `messages` and `failure` rather than by throwing.
    HoughtonCalculation (*calculate)(const HoughtonInputs&);
    bool thicknessSizes; // the thickness boxes read as their absolute values
    bool cassegrain;
    std::vector<SketchCaption> sketch;
    // Stacked: the inputs, glass and buttons down the left, the sketch over
    // the results on the right. SketchFirst: the sketch at the top left with
    // the writers side by side beside it, the inputs under the sketch, the
    // calculation between them and the results.
    enum class Arrangement { Stacked, SketchFirst } arrangement = Arrangement::Stacked;
};

namespace {

constexpr const char* kEdgeCaption = "Positiv.Lens Edge Thick. ";
constexpr const char* kHelpMinimized =
    "         (design window will be minimized on the <Start bar>)";
constexpr const char* kHelpThirdOrder =
    "         (Predesign gives only third-order solution,  not exact solution)";
constexpr const char* kHelpStep1 = "Step 1 - Enter  system  Parameters";
constexpr const char* kHelpStep2 = "Step 2 - Select Design wavelength (default line --> e line) ";
constexpr const char* kHelpStep3 = "Step 3 - Select Corrector glass (or enter direct index) ";

using In = HoughtonInputs;
using enum PredesignInput;

// The row and caption vectors stand above the window tables because objects at namespace scope in
// one file are initialized in the order written; a table copying a vector defined below it would
// read one not yet constructed.
const std::vector<HoughtonInputSpec> kLurieInputs = {
    {"Text1", " Focal  Length", &In::focalLength, FocalLength},
    {"Text2", "DC (Corrector Diam.)", &In::correctorDiameter, CorrectorDiameter},
    {"Text6", "E(axis-foc. plane dist)", &In::focusDistance, FocusDistance},
    {"Text3", "Df  (field diam. in mm)", &In::fieldDiameter, FieldDiameter},
    {"Text4", "DP (Corr.- mirror dist.)", &In::correctorDistance, CorrectorDistance}};

// DP is typed only for the aspheric window; the all-spherical one shows it as a result for each
// design instead. The sixth row pushes the thickness boxes down by one step of 360 twips, and that
// window's glass group starts lower by as much, at 3420 instead of 3060.
std::vector<HoughtonInputSpec> CassegrainInputs(bool typedDistance) {
    std::vector<HoughtonInputSpec> in = {
        {"Text1", "Cassegr. Focal  Len.", &In::focalLength, FocalLength},
        {"Text2", "F1 (Primary foc.length)", &In::primaryFocal, PrimaryFocal},
        {"Text3", "DC (Corrector Diam.)", &In::correctorDiameter, CorrectorDiameter},
        {"Text4", "E(primary-foc. pl. dist)", &In::focusDistance, FocusDistance},
        {"Text5", "Df  (field diam. in mm)", &In::fieldDiameter, FieldDiameter}};
    if (typedDistance)
        in.push_back(
            {"Text9", "DP (Corr.-Mirror Dist.)", &In::correctorDistance, CorrectorDistance});
    return in;
}

const std::vector<HoughtonResultRow> kDiagonalRows = {{"Aperture  Ratio ", "Label20"},
                                                      {"D1  (mirror diameter)", "Label21"},
                                                      {"D2 ( minor axis)", "Label27"},
                                                      {"Secondary Decentering", "Label22"}};

// Pairs the k-th label of each design with the k-th radius caption. A window with one design
// passes {} as `second`, which leaves four null pointers; that is allowed only while its table
// names no columns, because the constructor then ignores the second label.
std::vector<HoughtonResultRow> RadiusRows(std::array<const char*, 4> first,
                                          std::array<const char*, 4> second) {
    const char* captions[4] = {"R1 (First curv.radius)", "R2 (Sec. curv.radius)",
                               "R3 (Third curv. radius)", "R4 (Fourth curv. radius)"};
    std::vector<HoughtonResultRow> rows;
    for (std::size_t k = 0; k < 4; ++k)
        rows.push_back({captions[k], first[k], second[k]});
    return rows;
}

// The Lurie-Houghton sketch's captions, its mirror named `mirror` from `x`
// across.
std::vector<SketchCaption> LurieSketch(const char* mirror, double x) {
    // The positions follow the geometry in HoughtonSketch and must move with it: the diagonal is
    // drawn at 0.3 of the width, so "D2" stands at 0.34. The longer mirror caption starts further
    // left, "Aspheric mirror" at 0.74 against "mirror" at 0.82.
    return {{"(Two-lens) Houghton-corrector", 0.02, 0.1},
            {mirror, x, 0.1},
            {"DC", 0.02, 0.45},
            {"D1", 0.93, 0.45},
            {"Df", 0.33, 0.3},
            {"D2", 0.34, 0.62},
            {"E", 0.27, 0.35},
            {"DP", 0.5, 0.92},
            {"F1", 0.6, 0.62}};
}

// Matched to the Cassegrain branch of the sketch, which draws the secondary at 0.4 and the focal
// plane at 0.97 of the width. "Df" also starts at 0.97; the sketch pulls a caption left when its
// text would cross the edge.
const std::vector<SketchCaption> kCassegrainSketch = {{"Two lens Houghton corrector", 0.02, 0.1},
                                                      {"Primary mirror", 0.72, 0.1},
                                                      {"Secondary", 0.34, 0.3},
                                                      {"DC", 0.02, 0.45},
                                                      {"D1", 0.83, 0.45},
                                                      {"D2", 0.43, 0.62},
                                                      {"Df", 0.97, 0.35},
                                                      {"DP", 0.45, 0.92},
                                                      {"S", 0.6, 0.45},
                                                      {"E", 0.9, 0.62},
                                                      {"BFL", 0.62, 0.78},
                                                      {"F1", 0.3, 0.78}};

const std::vector<HoughtonResultRow> kPairRows = {{"Primary Curv.Radius", "Label15"},
                                                  {"Second. Curv. Radius", "Label23"},
                                                  {"S (primary-sec. Dist.)", "Label16"}};

// One design only: no column names, no second set of radius labels and a single writer with design
// 0. The last thickness box comes to 480 + 6 * 360 = 2640 twips, above the glass group at 3060.
const HoughtonWindowSpec kLurie{
    {"FrmLurie",
     "Lurie-Houghton (single mirror) type  - PREDESIGN",
     10800,
     6900,
     100,
     "Lurie-Houghton Predesign",
     {kHelpStep1, kHelpStep2, kHelpStep3, "Step 4 - Click on  Calculate",
      "Step 5 - Click the OK button to analyze the project with VORAN", kHelpMinimized,
      "Step 6 - Analyze this pre-design (spherical aberration ,coma,etc.)",
      "Step 7 - If necessary Maximize Design-window and change some parameters",
      "Step 8 - Click again OK button to analyze project with VORAN"}},
    "All Spherical  Aplanatic  LURIE-HOUGHTON",
    {240, 3060, "GLASS     Selection", " Refr. Index"},
    kLurieInputs,
    "Negat.Lens Center Thick.",
    "Command1Lurie",
    "LURIE-HOUGHTON Calculation",
    {{"CommandOK", "O.K. ANALYZE", 0}},
    kDiagonalRows,
    "Corrector   Curvature  Radii",
    {nullptr, nullptr},
    {nullptr, nullptr},
    RadiusRows({"Label32", "Label33", "Label34", "Label35"}, {}),
    &CalculateLurieHoughton,
    false,
    false,
    LurieSketch("mirror", 0.82)};

std::vector<HoughtonResultRow> AsphericLurieSingles() {
    std::vector<HoughtonResultRow> rows = kDiagonalRows;
    rows.push_back({"Mirror Conic Costant K", "Label38"});
    return rows;
}

// The one window that uses SketchFirst and takes thicknesses as absolute values. Its glass group
// starts lower, at 4560, because the inputs begin under the sketch at 2160 and the second
// thickness box comes to 2160 + 6 * 330 = 4140.
const HoughtonWindowSpec kLurieAspheric{
    {"FrmLurieAspheric",
     "Aspheric  Lurie-Houghton type - PREDESIGN -",
     10800,
     6900,
     100,
     "Aspheric Lurie-Houghton Predesign",
     {"Step 1 - Enter system  Parameters", kHelpStep2, kHelpStep3,
      "Step 4 - Click on <Calculation> button",
      "Step 5 - If Corrector Radii are too short change the Corrector position then click "
      "<Calculate> again",
      "Step 6 - Select one of the <Analyze> buttons for project analysis",
      "Step 7 - Analyze this Pre-design  (spherical aberration,coma, etc.)", kHelpMinimized,
      "         When necessary modify conic constant K to cancel spherical aberration ",
      kHelpThirdOrder,
      "Step 8 - If necessary Maximize PreDesign-window  and change some parameters",
      "Step 9 - Click again OK button to analyze project with VORAN"}},
    "Aspherical  Anastigmatic (curved field) LURIE-HOUGHTON",
    {240, 4560, "GLASS     Selection", "Refr.Index"},
    kLurieInputs,
    "Negat.Lens CenterThick.",
    "Command1Lurie",
    "ASPHERIC Lurie-Houghton Calculation",
    {{"CommandOK1", " ANALYZE Matching Curv.Design", kMatchingCurvatures},
     {"CommandOK2", "ANALYZE Different Curv.Design", kDifferentCurvatures}},
    AsphericLurieSingles(),
    "Corrector Design ",
    {"LabelColumn1", "LabelColumn2"},
    {"Matching Curvatures", "Different Curvatures"},
    RadiusRows({"Label32", "Label33", "Label34", "Label35"},
               {"Label46", "Label47", "Label48", "Label49"}),
    &CalculateAsphericLurieHoughton,
    true,
    false,
    LurieSketch("Aspheric mirror", 0.74),
    HoughtonWindowSpec::Arrangement::SketchFirst};

// Holds only what both designs share. The diameters, obstruction and corrector distance have a
// value for each design, so kHCass lists them in its table with two labels each; in the aspheric
// window the diameters and obstruction are shared and become single rows.
std::vector<HoughtonResultRow> CassegrainSingles() {
    std::vector<HoughtonResultRow> rows = kPairRows;
    rows.insert(rows.end(), {{"Magnification", "Label18"},
                             {"Back Focal Length", "Label19"},
                             {"Aperture Ratio  ", "Label21"}});
    return rows;
}

const HoughtonWindowSpec kHCass{
    {"FrmHCass",
     "Anastigmatic All Spherical Houghton-Cassegrain type - Predesign",
     10800,
     7400,
     100,
     "All spherical Houghton-Cassegrain Predesign",
     {kHelpStep1, kHelpStep2, kHelpStep3, "Step 4 - Click on  Houghton-Cassegrain Calculation",
      "Step 5 - When Corrector Radii are too short change the Corrector position then click "
      "<Calculation> again",
      "Step 6 - Click the OK button to analyze Compact or no-Compact project ",
      "Step 7 - Analyze this Pre-design  (spherical aberration,coma, etc.)", kHelpMinimized,
      "Step 8 - When necessary change mirrors separation for the corrected Primary to focal "
      "plane distance",
      kHelpThirdOrder,
      "Step 9 - If necessary Maximize PreDesign-window  and change some parameters",
      "Step 10 - Click again on OK button to analyze the project with VORAN"}},
    "Anastigmatic    all-spherical   HOUGHTON-CASSEGR.",
    {240, 3060, "GLASS     Selection", "Refr.Index"},
    CassegrainInputs(false),
    "Negat.Lens Center Thick.",
    "Command1HCass",
    "HOUGHTON CASSEGRAIN Calculation",
    {{"Command4HCcorto", "Analyze COMPACT Design", kCompactDesign},
     {"Command5HClungo", " Analyze NON COMPACT Design", kNonCompactDesign}},
    CassegrainSingles(),
    nullptr,
    {"LabelColumn1", "LabelColumn2"},
    {"Compact Design", "Non-Comp. Design"},
    {{"D1 (Primary Diam.)", "Label25", "Label61"},
     {"D2 (Secondary Diam.)", "Label17", "Label62"},
     {"Linear Obstruction %", "Label20", "Label63"},
     {"DP (Corr.-mirror dist.)", "Label48", "Label60"},
     {"R1 (Corr. first radius)", "Label32", "Label53"},
     {"R2 (Corr.sec. radius)", "Label33", "Label54"},
     {"R3 (Corr.third radius)", "Label34", "Label55"},
     {"R4 (Corr.fourth rad.)", "Label35", "Label57"}},
    &CalculateHoughtonCassegrain,
    false,
    true,
    kCassegrainSketch};

std::vector<HoughtonResultRow> AsphericCassegrainSingles() {
    std::vector<HoughtonResultRow> rows = kPairRows;
    rows.insert(rows.end(), {{"D1 (Primary Diam.)", "Label25"},
                             {"D2 (Secondary Diam.)", "Label17"},
                             {"Magnification", "Label18"},
                             {"Back Focal Length", "Label19"},
                             {"Linear Obstruction %", "Label20"},
                             {"Aperture Ratio  ", "Label21"}});
    return rows;
}

const HoughtonWindowSpec kHCassAsf{
    {"FrmHCassAsf",
     "Anastigmatic Aspheric  Houghton-Cassegrain type -Predesign",
     10800,
     7400,
     100,
     "Asheric Houghton-Cassegrain Predesign",
     {kHelpStep1, kHelpStep2, kHelpStep3,
      "Step 4 - Click on  <Asph.Houghton-Cass.Calculation> button",
      "Step 5 - If Corrector Radii are too short change the Corrector position then click "
      "<Calculate> again",
      "         (Often Anastigmatic solution is not practicable when corrector is at mirror focal "
      "plane or near it)",
      "Step 6 - Click the OK button to analyze <Aspher.Prim.>or<Aspher.Second.>project ",
      "Step 7 - Analyze this Pre-design  (spherical aberration,coma, etc.)", kHelpMinimized,
      "Step 8 - When necessary modify mirror conic constant K  to correct Spherical Aberr.",
      "Step 9 - Change mirrors separation for the corrected Primary to Focal plane dist.",
      kHelpThirdOrder,
      "Step 10 - If necessary Maximize PreDesign-window  and change some parameters",
      "Step 11 - Click again OK button to analyze the project with VORAN"}},
    "Anastigmatic Aspherical  HOUGHTON-CASSEGRAIN ",
    {240, 3420, "GLASS     Selection", " Refr.Index"},
    CassegrainInputs(true),
    "Negat.Lens Center Thick.",
    "Command1HCassAsf",
    "Aspheric HOUGHTON-CASSEGRAIN Calculation",
    {{"Command4HCAsfprim", "Analyze  Aspher. Primary  Design", kAsphericPrimary},
     {"Command5HCAsfsec", "Analyze  Aspher. Secondary  Design", kAsphericSecondary}},
    AsphericCassegrainSingles(),
    nullptr,
    {"Label44", "Label46"},
    {"Aspher.Secondary", "Aspher. Primary "},
    {{"Conic Costant    K ", "Label48", "Label60"},
     {"R1 (Corr. first radius)", "Label32", "Label53"},
     {"R2 (Corr.sec. radius)", "Label33", "Label54"},
     {"R3 (Corr.third radius)", "Label34", "Label55"},
     {"R4 (Corr.fourth rad.)", "Label51", "Label52"}},
    &CalculateAsphericHoughtonCassegrain,
    false,
    true,
    kCassegrainSketch};

// Result labels are 285 twips high, so a step of 300 leaves 15 between rows. kGap separates a
// table caption from its value and one design column from the next.
constexpr double kStep = 300, kGap = 100;

// Where the parts of a Houghton window stand, twips.
struct HoughtonPlaces {
    QRectF sketch, title;
    double inputHeadingTop, inputsTop, inputStep;
    CorrectorInputColumn inputs;
    QRectF calculation, firstWriter;
    QPointF writerStep; // from one writer to the next
    bool wrapButtons;   // captions wrap onto further lines
    double resultsLeft, resultsTop, resultCaption, resultValue, cell;
};

// Only the stacked places depend on the table's numbers. The sketch-first ones are fixed and suit
// a window 10800 twips wide, where the second writer ends at 4920 + 2920 + 2800 = 10640.
HoughtonPlaces PlacesOf(const HoughtonWindowSpec& spec) {
    if (spec.arrangement == HoughtonWindowSpec::Arrangement::SketchFirst)
        return {.sketch = {240, 120, 4560, 1560},
                .title = {4920, 120, 5760, 285},
                .inputHeadingTop = 1800,
                .inputsTop = 2160,
                .inputStep = 330,
                .inputs = {.captionWidth = 2400, .boxLeft = 2700, .boxWidth = 1150},
                .calculation = {3960, 2160, 1440, 1500},
                .firstWriter = {4920, 600, 2800, 720},
                .writerStep = {2920, 0},
                .wrapButtons = true,
                .resultsLeft = 5520,
                .resultsTop = 1800,
                .resultCaption = 2300,
                .resultValue = 1300,
                .cell = 1300};
    const double right = 5000, width = spec.frame.widthTwips - 240 - right;
    // The last list of the glass group ends 1590 twips below its top (1260 + 330), so 1650 clears
    // it by 60. The first writer follows 510 lower and each further one 480 below the last.
    const double calculation = spec.glass.top + 1650;
    return {.sketch = {right, 420, width, 1100},
            .title = {right, 60, width, 285},
            .inputHeadingTop = 120,
            .inputsTop = 480,
            .inputStep = 360,
            .inputs = {},
            .calculation = {240, calculation, 4260, 450},
            .firstWriter = {240, calculation + 510, 4260, 450},
            .writerStep = {0, 480},
            .wrapButtons = false,
            .resultsLeft = right,
            .resultsTop = 1580,
            .resultCaption = 2500,
            .resultValue = 2300,
            .cell = 1400};
}

// Both kinds come back as a QPushButton, so the caller sets the text and connects them alike.
// Wrapping is for the sketch-first window, whose calculation button is only 1440 twips wide and
// has a long caption.
QPushButton* MakeButton(QWidget* parent, const char* name, const QRectF& at, bool wrap) {
    const QString n = QString::fromLatin1(name);
    if (wrap) return MakeControl<WrapButton>(parent, n, at.x(), at.y(), at.width(), at.height());
    return MakeControl<QPushButton>(parent, n, at.x(), at.y(), at.width(), at.height());
}

QString Latin(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}

} // namespace

// --- the window

HoughtonWindow::HoughtonWindow(const HoughtonWindowSpec& spec, CommandRegistry& app,
                               LensDataSheet& sheet, QWidget* parent)
    : CorrectorWindow(spec.frame, app, sheet, spec.glass, parent, {.surfaces = {1, 3}}),
      spec_(spec) {
    // The base class gets the frame and the glass place; the parts below are placed on its body in
    // twips, and `y` carries the next free row downwards through each group.
    QWidget* b = body();
    const HoughtonPlaces at = PlacesOf(spec);
    MakeCaption(b, "LabelInput", "DATA INPUT ", at.inputs.captionLeft, at.inputHeadingTop, 3000,
                285);
    double y = at.inputsTop;
    // reads_ keeps the order of spec.inputs, because RunHoughton pairs reads_[k] with
    // spec_.inputs[k].
    for (const HoughtonInputSpec& in : spec.inputs) {
        reads_.push_back({inputRow(in.name, in.caption, y, 285, true, at.inputs), in.role});
        y += at.inputStep;
    }
    // Added after the loop so that the index box does not shift those pairs. It is listed for the
    // failure messages; the number itself comes from typedIndex.
    reads_.push_back(indexBox());
    // Read by the commits alone: a calculation never names them.
    Text7_ = inputRow("Text7", kEdgeCaption, y, 285, true, at.inputs);
    Text8_ = inputRow("Text8", spec.negativeCaption, y + at.inputStep, 285, true, at.inputs);

    Command1_ = MakeButton(b, spec.calculationName, at.calculation, at.wrapButtons);
    Command1_->setText(QString::fromLatin1(spec.calculationCaption));
    connect(Command1_, &QPushButton::clicked, this, [this] { RunHoughton(); });
    QRectF writer = at.firstWriter;
    for (const HoughtonWriterSpec& w : spec.writers) {
        QPushButton* button = MakeButton(b, w.name, writer, at.wrapButtons);
        button->setText(QString::fromLatin1(w.caption));
        const std::size_t design = w.design;
        connect(button, &QPushButton::clicked, this, [this, design] { WriteHoughton(design); });
        writer.translate(at.writerStep);
    }

    BoldCaption(MakeCaption(b, "LabelTitle", QString::fromLatin1(spec.title), at.title.x(),
                            at.title.y(), at.title.width(), at.title.height()));
    auto* sketch = new HoughtonSketch(b, spec.cassegrain, spec.sketch);
    sketch->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(sketch, at.sketch.x(), at.sketch.y(), at.sketch.width(), at.sketch.height());

    const double left = at.resultsLeft, width = spec.frame.widthTwips - 240 - left;
    BoldCaption(MakeCaption(b, "LabelResults", "RESULTS", left, at.resultsTop, 2500, 285));
    y = at.resultsTop + kStep;
    for (const HoughtonResultRow& r : spec.single) {
        QLabel* l = resultRow(r.first, r.caption, left, y, at.resultCaption, at.resultValue);
        labels_[r.first] = l;
        y += kStep;
    }
    // The heading takes one step and 60 twips of extra space. In FrmLurie four rows from 1880
    // bring `y` to 3080, the heading stands at 3140 and the table starts at 3440.
    if (spec.tableHeading) {
        BoldCaption(MakeCaption(b, "LabelTable", QString::fromLatin1(spec.tableHeading), left,
                                y + 60, width, 285));
        y += kStep + 60;
    }
    const double firstCell = left + at.resultCaption + kGap;
    // The first name alone decides. When it is set, the second name and both labels of each table
    // row must be set too, as the loops below use them without a check.
    const bool columns = spec.columnNames[0] != nullptr;
    if (columns) {
        for (std::size_t k = 0; k < 2; ++k) {
            // Column k starts k cells and gaps further right: at 7600 and 9100 twips in a stacked
            // window, at 7920 and 9320 in the sketch-first one.
            QLabel* head = MakeCaption(b, QString::fromLatin1(spec.columnNames[k]),
                                       QString::fromLatin1(spec.columnCaptions[k]),
                                       firstCell + k * (at.cell + kGap), y, at.cell, 450);
            head->setWordWrap(true);
            head->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        }
        y += 480;
    }
    for (const HoughtonResultRow& r : spec.table) {
        MakeCaption(b, QStringLiteral("Caption%1").arg(QLatin1String(r.first)),
                    QString::fromLatin1(r.caption), left, y, at.resultCaption, 285);
        if (!columns) {
            labels_[r.first] =
                MakeValueLabel(b, QString::fromLatin1(r.first), firstCell, y, at.resultValue, 285);
        } else {
            for (std::size_t k = 0; k < 2; ++k) {
                const char* name = k == 0 ? r.first : r.second;
                labels_[name] = MakeValueLabel(b, QString::fromLatin1(name),
                                               firstCell + k * (at.cell + kGap), y, at.cell, 285);
            }
        }
        y += kStep;
    }
}

// Fills the labels and settles the state before any message box opens, so the window is already
// consistent while the user reads. Each run replaces or clears the state of the one before.
void HoughtonWindow::RunHoughton() {
    HoughtonInputs in;
    try {
        for (std::size_t k = 0; k < spec_.inputs.size(); ++k)
            in.*(spec_.inputs[k].value) = Val(reads_[k].box->text().toStdString());
        in.index = typedIndex();
    } catch (const MathError& e) {
        // A number beyond range fails as the arithmetic would.
        state_.reset();
        // The labels keep their old values, but with no state the write buttons refuse to use
        // them.
        MsgBox(inputFailureText(Latin(kHoughtonCalculationFailure), &e, reads_));
        return;
    }
    const HoughtonCalculation c = spec_.calculate(in);
    for (const HoughtonLabel& l : c.shown)
        labels_.at(l.name)->setText(QString::fromStdString(l.text()));
    // Only a completed calculation reaches the commits: never a mixture of
    // this one's values and the last one's.
    state_ = c.state;
    // Points into `c`, which lives to the end of this function; null when nothing failed.
    const std::exception* failure = c.failure ? &*c.failure : nullptr;
    // Only the general failure text is replaced by one worked out from the failure and the boxes;
    // the other messages appear as the calculation gave them.
    for (std::string_view m : c.messages)
        MsgBox(m == kHoughtonCalculationFailure ? inputFailureText(Latin(m), failure, reads_)
                                                : Latin(m));
}

// Works from the kept state, not from the input boxes, so edits made after the last calculation do
// not reach the lens data until it is run again. The two thickness boxes are the exception: they
// are read at each click.
void HoughtonWindow::WriteHoughton(std::size_t design) {
    const auto refuse = [] { MsgBox(Latin(kHoughtonCommitFailure)); };
    if (!state_) return refuse();
    double te = 0, tc = 0;
    try {
        te = Val(Text7_->text().toStdString());
        tc = Val(Text8_->text().toStdString());
    } catch (const MathError&) {
        return refuse();
    }
    // With this set, a typed -5 is used as 5; in the other windows the sign goes on to
    // HoughtonCommit.
    if (spec_.thicknessSizes) {
        te = std::fabs(te);
        tc = std::fabs(tc);
    }
    // Uses the index kept with the calculated design, not the one now in the box. Without a medium
    // the write ends here, with no message from this method.
    const auto medium = plateMedium(state_->index);
    if (!medium) return;
    HoughtonCommitPlan plan;
    try {
        plan = HoughtonCommit(*state_, design, te, tc, thicknesses_, medium->code, medium->index);
    } catch (const VoranError&) {
        // Checked whole before a cell is written: the lens data stays as it was.
        return refuse();
    }
    // The plan is built on the thicknesses kept from the last successful commit, so they are
    // replaced only when commitDesign reports success; otherwise the next plan starts from the
    // same values.
    if (commitDesign(plan.commit)) thicknesses_ = plan.thicknesses;
}

// --- the four windows

FrmLurie::FrmLurie(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : HoughtonWindow(kLurie, app, sheet, parent) {}

FrmLurieAspheric::FrmLurieAspheric(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : HoughtonWindow(kLurieAspheric, app, sheet, parent) {}

FrmHCass::FrmHCass(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : HoughtonWindow(kHCass, app, sheet, parent) {}

// The table is a constant at namespace scope, so it outlives the windows built from it while the
// program runs.
FrmHCassAsf::FrmHCassAsf(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : HoughtonWindow(kHCassAsf, app, sheet, parent) {}

} // namespace voran
