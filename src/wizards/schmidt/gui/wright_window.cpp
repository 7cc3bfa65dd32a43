/*
 * Lays out the Wright camera's window, solves the typed camera and commits it with a corrector
 * power the user may change in between. The calculation stores the solution and offers its
 * reference power; the write button then combines that stored solution with the power typed by
 * that time. Changing any other value therefore takes effect only after a new calculation. The
 * eleven result texts are matched to their labels by position, with the reference power seventh,
 * between the layout and the plate.
 */
#include "wizards/schmidt/gui/wright_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/number_text.h"
#include "platform/controls.h"
#include "wizards/schmidt/gui/corrector_sketch.h"

namespace voran {

namespace {

const PredesignWindowSpec kWrightSpec{
    "FrmWright",
    "Wright Camera (single mirror)",
    10700,
    8100,
    21,
    "Schmidt Camera Predesign",
    {"Step 1 - Enter WRIGHT Parameters", kCorrectorHelpStep2, kCorrectorHelpStep3,
     kCorrectorHelpStep4, "Step 5 - Click on Wright Calculation", kCorrectorHelpStep6,
     kCorrectorHelpMinimized, kCorrectorHelpStep7, kCorrectorHelpStep8, kCorrectorHelpStep9},
};

// The top allows for seven input rows: the zone row starts at 2790 and ends at 3570. The buttons
// at 5350 and 5950 are placed by their own numbers, so they must be moved by hand if this changes.
const CorrectorGlassPlace kGlassPlace{240, 3650, "GLASS    Selection", "Refr.Index"};

struct Result {
    const char* name;
    const char* caption;
};
// In the order they are shown: the layout, the reference power, the plate.
constexpr Result kResults[11] = {{"Label20", "Aperture-Ratio  F/"},
                                 {"Label21", "D1  (mirror diameter)"},
                                 {"Label22", "D2 (minor axis diam.)"},
                                 {"Label46", "Sec.Mirror Decentering"},
                                 {"Label23", "Neutr. Zone-Opt.Axis Dist."},
                                 {"Label43", "Mirror Conic Constant K"},
                                 {"Label38", "Reference"},
                                 {"Label24", "Curv.Radius"},
                                 {"Label28", "A4 coeff."},
                                 {"Label30", "A6 coeff."},
                                 {"Label32", "Neutral Zone Sagitta"}};
// Left edge of the sketch and of all result rows.
constexpr double kRight = 5000;

} // namespace

// Rows are created in screen order, which differs from the numbers in the names: Text7 and Text8
// stand between Text3 and Text4. The pointers must all be set before a click can arrive, because
// the handlers use them untested.
FrmWright::FrmWright(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : CorrectorWindow(kWrightSpec, app, sheet, kGlassPlace, parent) {
    QWidget* b = body();
    MakeCaption(b, "LabelInput", "DATA INPUT ", 240, 120, 3000, 285);
    Text1_ = inputRow("Text1", "Focal  Length", 480);
    Text2_ = inputRow("Text2", "DC (corrector diam.)", 870);
    Text3_ = inputRow("Text3", "Df (field diam.in mm.)", 1260);
    Text7_ = inputRow("Text7", "E (Axis to foc.plane)", 1650);
    Text8_ = inputRow("Text8", "Corrector-Mirror dist.", 2040, 285, false);
    Text4_ = inputRow("Text4", "Corrector Thickness", 2430);
    Text5_ = inputRow("Text5",
                      "Neutral  Zone  Position  ---> from 0 (center) to 1 (edge).  Usually 0.866",
                      2790, 780);
    // Gives the zone its usual value, so that a calculation is not refused for a zone the user
    // left alone.
    Text5_->setText(QStringLiteral("0.866"));
    makeButtons("WRIGHT Calculation", 5350, 5950);

    auto* sketch = MakeControl<CorrectorSketch>(b, "Picture1", kRight, 120, 5400, 2100);
    // Supplying the diagonal's caption is what makes the shared sketch draw the diagonal.
    // Designated initializers have to follow the order of the struct's members.
    sketch->setCaptions({.mirror = "mirror",
                         .corrector = "Wright corrector",
                         .mirrorDiameter = "D1",
                         .correctorDiameter = "DC",
                         .field = "Df",
                         .focalLength = "F1",
                         .axis = "Optical axis",
                         .zone = "Neutral Zone Dist.",
                         .asphere = "High-order surf",
                         .diagonal = "secandary mirror"});
    MakeCaption(b, "LabelResults", "RESULTS", kRight, 2300, 2500, 285);
    constexpr double kStep = 300;
    double y = 2600;
    // Entries 0 to 5 only. Entry 6, the reference power, gets its label from makePowerRows under
    // the same name, Label38, and the later loop resumes at 7.
    for (int k = 0; k < 6; ++k, y += kStep)
        results_.push_back(resultRow(kResults[k].name, kResults[k].caption, kRight, y));
    makePowerRows("CorrectorPower (true Schmidt=1)", "Label38", kRight, y, kStep);
    // The two power rows start at 4400, so the plate's heading falls at 5000 and its rows run from
    // 5300 to 6200.
    y += 2 * kStep;
    MakeCaption(b, "LabelHighOrder", "High-order surface parameters", kRight, y, 4900, 285);
    y += kStep;
    for (int k = 7; k < 11; ++k, y += kStep)
        results_.push_back(resultRow(kResults[k].name, kResults[k].caption, kRight, y));
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(CommandOK_, &QPushButton::clicked, this, [this] { CommandOK_Click(); });
}

void FrmWright::Command1_Click() {
    // An exception from the index check or the solver leaves solution_ as it was. Whether it is
    // then cleared is decided by calculate(), which is handed the reset separately.
    const auto solve = [this] {
        // The index is checked before any other box is read.
        WrightCameraInputs in;
        in.index = typedIndex();
        in.focalLength = Val(Text1_->text().toStdString());
        in.correctorDiameter = Val(Text2_->text().toStdString());
        in.fieldDiameter = Val(Text3_->text().toStdString());
        in.axisToFocus = Val(Text7_->text().toStdString());
        in.neutralZone = Val(Text5_->text().toStdString());
        in.thickness = Val(Text4_->text().toStdString());
        in.plateDistance = Val(Text8_->text().toStdString());
        solution_ = SolveWrightCamera(in);
    };
    // Each box solve reads appears here with its role, so that an error naming a role can be led
    // back to a box. A new input has to be added in both places.
    const PredesignBoxes reads = {
        {Text1_, PredesignInput::FocalLength},       {Text2_, PredesignInput::CorrectorDiameter},
        {Text3_, PredesignInput::FieldDiameter},     {Text7_, PredesignInput::FocusDistance},
        {Text8_, PredesignInput::CorrectorDistance}, {Text4_, PredesignInput::Thickness},
        {Text5_, PredesignInput::NeutralZone},       indexBox()};
    if (!calculate(
            solve, [this] { solution_.reset(); }, "Input data ERROR !", reads))
        return;
    const WrightCameraSolution& s = *solution_;
    const SchmidtCorrector& p = s.corrector;
    // Every calculation puts the reference power up for the commit.
    offerPower(s.referencePower);
    // Must match the rows from top to bottom. Radius, A4 and A6 are taken from s.shown, but the
    // last figure is evaluated from s.corrector, so it cannot be rechecked from the three rows
    // above it.
    showResults({FixedText(s.apertureRatio, 2), FixedText(s.mirrorDiameter, 2),
                 FixedText(s.minorAxis, 2), FixedText(s.decentering, 2), FixedText(s.zoneHeight, 2),
                 FixedText(s.conic, 4), FixedText(s.referencePower, 5),
                 FixedText(s.shown.radius, 3), PlainDouble(s.shown.A4), PlainDouble(s.shown.A6),
                 FixedText(CorrectorSag(p.c, p.A4, p.A6, p.h0), 6)});
}

void FrmWright::CommandOK_Click() {
    if (!solution_) return;
    // Uses the index of the stored solution, while actualPower() is asked only when the commit is
    // built; this is how a power edited after the calculation reaches the lens data.
    commitPlate(solution_->inputs.index, [this](const PlateMedium& m) {
        return WrightCameraCommit(*solution_, actualPower(), m.code, m.index);
    });
}

} // namespace voran
