/*
 * Each window here is a constant table, and one constructor turns it into input boxes on the left
 * and a sketch, results and plate profile on the right. A calculation reads the boxes by role,
 * solves, and leaves the answer in solution_, from which the commit works. Writing therefore needs
 * a successful calculation first and uses the inputs as they were solved, not as the boxes read by
 * then, while the power is read afresh. Result labels are filled by position, so the order of rows
 * in the constructor and of texts in RunSchmidtCassegrain must change together.
 */
#include "wizards/schmidt/gui/schmidt_cassegrain_window.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/number_text.h"
#include "platform/controls.h"
#include "wizards/common/gui/two_mirror_results.h"
#include "wizards/common/gui/two_mirror_sketch.h"

namespace voran {

// --- window tables

struct SctInputSpec {
    const char* name;
    const char* caption;
    // Decides which field of the solver's inputs the box fills; the control's name plays no part
    // in the calculation.
    PredesignInput role;
    bool selectAll;
};

// The group of the plate's profile: its heading and row captions.
struct PlateCaptions {
    // Texts alone: the figures beside them are the radius, A4 and A6 in all three windows,
    // although the monocentric one captions the coefficients B and C.
    const char *heading, *radius, *a4, *a6;
};

// A window keeps a reference to its table and reads it again at each calculation, so a table must
// outlive the windows made from it. The namespace constants below do; a local or temporary would
// not.
struct SchmidtCassegrainWindowSpec {
    PredesignWindowSpec frame;
    SchmidtCassegrainKind kind;
    const char* heading;
    // Its top also places the two buttons, 1700 and 2300 below it, so moving the glass group moves
    // them too: a top of 3250 gives 4950 and 5550.
    CorrectorGlassPlace glass;
    bool secondCorningHoya; // CORNING and HOYA open on their second glass
    std::vector<SctInputSpec> inputs;
    const char* calculation;
    const char* writer;
    // Only the rows above the power rows. The reference power and the three plate figures are
    // added in code, so listing them here would show them twice.
    std::vector<ResultSpec> results;
    PlateCaptions plate;
    const char* failure;
    SchmidtCassegrainDrawing drawing;
};

namespace {

constexpr const char* kZoneCaption =
    "Neutral Zone Position --->0 (center) to 1 (edge). Usually 0.866";
constexpr PlateCaptions kPlateCaptions{"High-order surface parameters", "Curv.Rad", "A4 coeff",
                                       "A6 coeff"};

// Builds the box list from top to bottom. A compact design has seven boxes, the primary focal
// length being typed; the others have six and leave that solver input at its default. The diameter
// box changes its role as well as its caption, but both roles end in the same solver field.
std::vector<SctInputSpec> Inputs(bool compact, bool selectPlate) {
    using enum PredesignInput;
    std::vector<SctInputSpec> in = {{"Text1", "Effective Focal Length", FocalLength, true}};
    if (compact) {
        in.push_back({"Text2", "F1 (Primary focal len.)", PrimaryFocal, false});
        in.push_back({"Text3", "D1 (primary diameter)", Diameter, true});
        in.push_back({"Text4", "E (primary-foc. plane)", FocusDistance, true});
    } else {
        in.push_back({"Text3", "DC (corrector diam.)", CorrectorDiameter, true});
        in.push_back({"Text4", "E (primary-foc. pl. dist.)", FocusDistance, true});
    }
    in.push_back({"Text5", "Df (field diam. in mm)", FieldDiameter, true});
    in.push_back({"Text7", "Corrector Thickness", Thickness, selectPlate});
    // The zone row must stay last: it is 780 high while the constructor steps by 390, so a row
    // placed after it would overlap its caption.
    in.push_back({"Text6", kZoneCaption, NeutralZone, selectPlate});
    return in;
}

// These tables hold vectors and are filled during static initialization, so no window may be
// created from another file's static initializer, where its table could still be empty. The fields
// are given by position and must follow the order of the struct.
const SchmidtCassegrainWindowSpec kBaker{
    {"FrmBaker",
     "Flat-field Schmidt-Cassegrain  (Baker-Schmidt type) - PREDESIGN",
     10900,
     8000,
     100,
     "Non Compact Schmidt-Cassegrain (Baker-Schmidt)Predesign",
     {"Step 1 - Enter Cassegrain  Parameters", kCorrectorHelpStep2, kCorrectorHelpStep3,
      kCorrectorHelpStep4, "Step 5 - Click on  Baker-Schmidt Calculation", kCorrectorHelpStep6,
      kCorrectorHelpMinimized, kCorrectorHelpStep7,
      "Step 8 - When necessary change mirrors separation for a corrected Primary-Focal plane "
      "distance",
      "         (Predesign gives only third-order solution, not exact solution)",
      "Step 9 - If necessary Maximize Design-window and change Corrector Power to correct "
      "Spher.aberr.",
      "Step 10 - Click again on OK button to analyze with VORAN"}},
    SchmidtCassegrainKind::Baker,
    "Non Compact Flat Field SCHMIDT-CASSEGRAIN  (spherical mirrors)",
    {240, 3250, "GLASS     Selection", "Refr.Index"},
    true,
    Inputs(false, false),
    "BAKER-SCHMIDT   Calculation",
    "CommandBakerOK",
    SchmidtCassegrainResults("Label44", -1),
    kPlateCaptions,
    "Data input ERROR ! ",
    SchmidtCassegrainDrawing::Baker};

const SchmidtCassegrainWindowSpec kMonocentric{
    {"FrmMonocentric",
     "Anastigmatic Monocentric  Schmidt-Cassegrain type",
     11250,
     8050,
     21,
     "Monocentric Schmidt-Cassegrain Predesign",
     {"Step 1 - Enter Cassegrain  parameters", kCorrectorHelpStep2, kCorrectorHelpStep3,
      kCorrectorHelpStep4, "Step 5 - Click on  Monocentric Calculation", kCorrectorHelpStep6,
      kCorrectorHelpMinimized,
      "Step 7 - If necessary Maximize Design-window and change Corrector Power for design "
      "optimization",
      "Step 8 - Click again the OK button  to analyze  the project"}},
    SchmidtCassegrainKind::Monocentric,
    "Anastigmatic  MONOCENTRIC  Schmidt-Cassegrain  (spherical mirrors)",
    {240, 3250, "GLASS   SELECTION", "Refr.  Index"},
    false,
    Inputs(false, true),
    "MONOCENTRIC Schmidt-Cass. Calculation",
    "CommandMonocentricOK",
    SchmidtCassegrainResults("Label45", 2),
    {"High-Order Surface  parameters", "Curv.Rad.", "B coeff.", "C coeff."},
    "Data input ERROR!",
    SchmidtCassegrainDrawing::Monocentric};

// The extra box puts the zone row at 480 + 6 * 390 = 2820, ending at 3600, which is why the glass
// group starts at 3650 here and at 3250 in the six-box tables, whose zone row ends at 3210.
const SchmidtCassegrainWindowSpec kCompactSpherical{
    {"FrmSCassSpherical",
     "Conpact Schmidt-Cassegrain with  spherical mirrors",
     10400,
     8000,
     21,
     "Compact Schmidt-Cassegrain (spherical mirrors) Predesign",
     {"Step 1 - Enter Cassegrain  Parameters", kCorrectorHelpStep2, kCorrectorHelpStep3,
      kCorrectorHelpStep4, "Step 5 - Click on Schmidt-Cass. Calculation", kCorrectorHelpStep6,
      kCorrectorHelpMinimized, kCorrectorHelpStep7,
      "Step 8 - If necessary Maximize Design-window and (slightly)change the Corrector Power to "
      "correct Spher.aberr.",
      "Step 10 - Click again on OK button to analyze with VORAN"}},
    SchmidtCassegrainKind::CompactSpherical,
    "Compact Schmidt-Cassegrain Spherical Mirrors -Predesign -",
    {240, 3650, "GLASS   SELECTION", "Refr. Index"},
    false,
    Inputs(true, false),
    "Schmidt-Cass.  Calculation",
    "CommandSCsphericalOK",
    SchmidtCassegrainResults("Label44", -1),
    kPlateCaptions,
    "Data input ERROR ! ",
    SchmidtCassegrainDrawing::Compact};

// The right-hand column in twips: its left edge, its width and the distance between result rows.
constexpr double kRight = 5000, kWidth = 5100, kStep = 300;

} // namespace

// --- the window

SchmidtCassegrainWindow::SchmidtCassegrainWindow(const SchmidtCassegrainWindowSpec& spec,
                                                 CommandRegistry& app, LensDataSheet& sheet,
                                                 QWidget* parent)
    : CorrectorWindow(spec.frame, app, sheet, spec.glass, parent,
                      {.secondCorningHoya = spec.secondCorningHoya}),
      spec_(spec) {
    QWidget* b = body();
    MakeCaption(b, "LabelInput", "DATA  INPUT", 240, 120, 3000, 285);
    double y = 480;
    for (const SctInputSpec& in : spec.inputs) {
        const bool zone = in.role == PredesignInput::NeutralZone;
        QLineEdit* box = inputRow(in.name, in.caption, y, zone ? 780 : 285, in.selectAll);
        if (zone) box->setText(QStringLiteral("0.866"));
        // Pairs the box with its role, so that the calculation can read the boxes in a loop
        // without knowing which of them this window has.
        reads_.push_back({box, in.role});
        y += 390;
    }
    // The index value is fetched through typedIndex(), so the reading loop has no field for this
    // box; it is listed to give calculate() the complete set of boxes.
    reads_.push_back(indexBox());
    makeButtons(
        spec.calculation, spec.glass.top + 1700, spec.glass.top + 2300,
        {.calculation = "Command1Cass", .writer = spec.writer, .writerCaption = "O.K. Analyze"});

    QLabel* heading =
        MakeCaption(b, "LabelHeading", QString::fromLatin1(spec.heading), kRight, 60, kWidth, 600);
    // Two lines have to fit in the 600 reserved, because the heading ends at 660 and the sketch
    // begins at 700.
    heading->setWordWrap(true); // long headings take two lines
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* sketch = new TwoMirrorSketch(b, SchmidtCassegrainSketch(spec.drawing));
    sketch->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(sketch, kRight, 700, kWidth, 1000);

    MakeCaption(b, "LabelResults", "RESULTS", kRight, 1760, 2500, 285);
    y = 2060;
    for (const ResultSpec& r : spec.results) {
        results_.push_back(resultRow(r.name, r.caption, kRight, y));
        y += kStep;
    }
    // These rows belong between the layout and the plate's profile, the place where the
    // calculation puts the reference power among its texts. They take two steps of height, which
    // is why y advances by 2 * kStep.
    makePowerRows("Corr.Power (true Schmidt=1)", "Label28", kRight, y, kStep);
    y += 2 * kStep;
    MakeCaption(b, "LabelHighOrder", QString::fromLatin1(spec.plate.heading), kRight, y, 4900, 285);
    y += kStep;
    // The pairs form one initializer list, so they must all have the same type; each deduces to
    // two const char pointers.
    for (const auto& [name, caption] :
         {std::pair{"Label30", spec.plate.radius}, std::pair{"Label33", spec.plate.a4},
          std::pair{"Label35", spec.plate.a6}}) {
        results_.push_back(resultRow(name, caption, kRight, y));
        y += kStep;
    }
    connect(Command1_, &QPushButton::clicked, this, [this] { RunSchmidtCassegrain(); });
    connect(CommandOK_, &QPushButton::clicked, this, [this] { WriteSchmidtCassegrain(); });
}

void SchmidtCassegrainWindow::RunSchmidtCassegrain() {
    // Nothing is stored until the solver returns. If the index is refused or the solver throws,
    // the assignment to solution_ is not reached and the former design is still there; dropping it
    // is left to the separate reset callback, so that a refusal can keep it.
    const auto solve = [this] {
        // The index is checked before any other box is read.
        SchmidtCassegrainInputs in;
        in.index = typedIndex();
        for (const PredesignBox& r : reads_) {
            const double v = Val(r.box->text().toStdString());
            switch (r.input) {
            case PredesignInput::FocalLength: in.focalLength = v; break;
            case PredesignInput::PrimaryFocal: in.primaryFocal = v; break;
            // One solver field serves both roles; a table offers one or the other, so neither
            // overwrites the other.
            case PredesignInput::Diameter:
            case PredesignInput::CorrectorDiameter: in.diameter = v; break;
            case PredesignInput::FocusDistance: in.primaryToFocus = v; break;
            case PredesignInput::FieldDiameter: in.fieldDiameter = v; break;
            case PredesignInput::Thickness: in.thickness = v; break;
            case PredesignInput::NeutralZone: in.neutralZone = v; break;
            default: break;
            }
        }
        solution_ = SolveSchmidtCassegrain(spec_.kind, in);
    };
    if (!calculate(
            solve, [this] { solution_.reset(); }, spec_.failure, reads_))
        return;
    // Reached only after solve has run to its end, so the optional holds a value.
    const SchmidtCassegrainSolution& s = *solution_;
    // Every calculation puts the reference power up for the commit.
    offerPower(s.pair.referencePower);
    // One text for each label in the order the rows were made: the table's results, the reference
    // power, then radius, A4 and A6. A text added or moved here without its row would put later
    // figures beside the wrong captions.
    std::vector<std::string> texts;
    for (const ResultSpec& r : spec_.results)
        texts.push_back(ShownText(s.pair, r).toStdString());
    const ScaledCorrector& shown = s.profile.scaled;
    texts.push_back(FixedText(s.pair.referencePower, 5));
    texts.push_back(FixedText(shown.radius, 3));
    // The coefficients are not cut to a fixed number of decimals: one of 1e-9 would read 0.000000
    // at six places.
    texts.push_back(PlainDouble(shown.A4));
    texts.push_back(PlainDouble(shown.A6));
    showResults(texts);
}

void SchmidtCassegrainWindow::WriteSchmidtCassegrain() {
    // Enabled only by a successful calculation: there is always a plate here.
    if (!solution_) return;
    // The index passed is that of the solved design, so editing the box after a calculation does
    // not alter what is committed. The medium's code and index come back through the callback,
    // which joins them with the power typed by then.
    commitPlate(solution_->inputs.index, [this](const PlateMedium& m) {
        return SchmidtCassegrainCommit(*solution_, actualPower(), m.code, m.index);
    });
}

// --- the three windows

FrmBaker::FrmBaker(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : SchmidtCassegrainWindow(kBaker, app, sheet, parent) {}

FrmMonocentric::FrmMonocentric(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : SchmidtCassegrainWindow(kMonocentric, app, sheet, parent) {}

FrmSCassSpherical::FrmSCassSpherical(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : SchmidtCassegrainWindow(kCompactSpherical, app, sheet, parent) {}

} // namespace voran
