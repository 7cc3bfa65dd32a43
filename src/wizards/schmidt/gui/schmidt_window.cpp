/*
 * Lays out the single-mirror camera's window and carries its typed values through the solver to
 * the result labels and the lens data. The calculation stores a solution that the write button
 * later commits, so the commit depends on an earlier success and not on the current text of the
 * boxes. Labels are filled by position: kResults, the row loop and the list given to showResults
 * must keep one order. There are no power rows, since this plate is committed at the full Schmidt
 * profile.
 */
#include "wizards/schmidt/gui/schmidt_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/number_text.h"
#include "platform/controls.h"
#include "wizards/schmidt/gui/corrector_sketch.h"

namespace voran {

namespace {

const PredesignWindowSpec kSchmidtSpec{
    "FrmSchmidt",
    "Schmidt Camera (single mirror) - Predesign",
    10250,
    7700,
    21,
    "Schmidt Camera Predesign",
    {"Step 1 - Enter Schmidt Parameters", kCorrectorHelpStep2, kCorrectorHelpStep3,
     kCorrectorHelpStep4, "Step 5 - Click on Schmidt Calculation", kCorrectorHelpStep6,
     kCorrectorHelpMinimized, kCorrectorHelpStep7, kCorrectorHelpStep8, kCorrectorHelpStep9},
};

// The zone row above starts at 2130 and is 780 high, so it ends at 2910, just clear of the group's
// top at 3000.
const CorrectorGlassPlace kGlassPlace{240, 3000, "GLASS    Selection", "Refr.Index"};

struct Result {
    const char* name;
    const char* caption;
};
// The first four entries describe the layout and the last five the plate; the constructor relies
// on that split when it inserts the second heading before entry 4.
constexpr Result kResults[9] = {{"Label20", "Aperture-Ratio "},
                                {"Label21", "D1  (mirror diameter)"},
                                {"Label22", "Corrector-Mirror dist."},
                                {"Label23", "Neutr. Zone  Distance"},
                                {"Label24", "Curv.Rad."},
                                {"Label28", "A4 coeff."},
                                {"Label30", "A6 coeff."},
                                {"Label32", " Neutral  Zone Sagitta"},
                                {"Label38", "Edge Sagitta "}};

} // namespace

// The base class is built first and supplies body() and the row helpers. All five box pointers are
// set here before the buttons are connected, as the click handlers use them without a test.
FrmSchmidt::FrmSchmidt(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : CorrectorWindow(kSchmidtSpec, app, sheet, kGlassPlace, parent) {
    QWidget* b = body();
    MakeCaption(b, "LabelInput", "DATA INPUT ", 240, 120, 3000, 285);
    Text1_ = inputRow("Text1", "FOCAL Length (F1)", 480);
    Text2_ = inputRow("Text2", "DC (corrector diam.)", 900);
    Text3_ = inputRow("Text3", "Df  (field diam.in mm)", 1320);
    Text4_ = inputRow("Text4", "Corrector Thickness", 1740);
    Text5_ = inputRow("Text5",
                      "Neutral    Zone     Position    --->                  from 0 ( center) "
                      "to 1 ( edge)  . Usually 0.866",
                      2130, 780);
    Text5_->setText(QStringLiteral("0.866"));
    makeButtons("SCHMIDT Calculation", 4900, 5900);

    auto* sketch = MakeControl<CorrectorSketch>(b, "Picture1", 5000, 120, 4950, 2700);
    // Only the struct is copied, not the text behind its pointers, so the captions must be
    // literals or live as long as the sketch. The diagonal is left out and stays null.
    sketch->setCaptions({.mirror = "mirror",
                         .corrector = "Schmidt corrector ",
                         .mirrorDiameter = "D1",
                         .correctorDiameter = "DC",
                         .field = "Df",
                         .focalLength = "F1",
                         .axis = "Optical axis",
                         .zone = "Neutral Zone Dist.",
                         .asphere = "High-order surf"});
    MakeCaption(b, "LabelResults", "RESULTS", 5000, 2950, 2500, 285);
    double y = 3280;
    for (int k = 0; k < 9; ++k) {
        // The plate's heading takes a row of its own: four rows from 3280 bring it to 4640, and
        // "Curv.Rad." follows at 4980.
        if (k == 4) {
            MakeCaption(b, "LabelHighOrder", "High-order surface  parameters", 5000, y, 4900, 285);
            y += 340;
        }
        results_.push_back(resultRow(kResults[k].name, kResults[k].caption, 5000, y));
        y += 340;
    }
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(CommandOK_, &QPushButton::clicked, this, [this] { CommandOK_Click(); });
}

void FrmSchmidt::Command1_Click() {
    // The solution is replaced only when the solver returns, so a refused index or zone leaves the
    // former camera ready to commit.
    const auto solve = [this] {
        // The index is checked before any other box is read.
        SchmidtCameraInputs in;
        in.index = typedIndex();
        in.focalLength = Val(Text1_->text().toStdString());
        in.correctorDiameter = Val(Text2_->text().toStdString());
        in.fieldDiameter = Val(Text3_->text().toStdString());
        in.neutralZone = Val(Text5_->text().toStdString());
        in.thickness = Val(Text4_->text().toStdString());
        solution_ = SolveSchmidtCamera(in);
    };
    // Ties each box to the role the solver names in its errors: a zero DC is blamed on
    // CorrectorDiameter, which leads back to Text2.
    const PredesignBoxes reads = {
        {Text1_, PredesignInput::FocalLength},   {Text2_, PredesignInput::CorrectorDiameter},
        {Text3_, PredesignInput::FieldDiameter}, {Text4_, PredesignInput::Thickness},
        {Text5_, PredesignInput::NeutralZone},   indexBox()};
    if (!calculate(
            solve, [this] { solution_.reset(); }, "Data input ERROR ! ", reads))
        return;
    const SchmidtCameraSolution& s = *solution_;
    const SchmidtCorrector& p = s.corrector;
    // Nine texts in the order of kResults. The neutral zone's sagitta is worked out here from the
    // corrector, whereas the edge sagitta was already computed and checked by the solver.
    showResults({FixedText(s.apertureRatio, 2), FixedText(s.mirrorDiameter, 2),
                 FixedText(s.mirrorDistance, 4), FixedText(s.zoneHeight, 2),
                 FixedText(s.vertexRadius, 3), PlainDouble(p.A4), PlainDouble(p.A6),
                 FixedText(CorrectorSag(p.c, p.A4, p.A6, p.h0), 6), FixedText(s.edgeSag, 6)});
}

void FrmSchmidt::CommandOK_Click() {
    if (!solution_) return;
    // The medium is looked up for the index that was solved, not the one now typed. When no medium
    // comes back, nothing is committed.
    if (const auto m = plateMedium(solution_->inputs.index))
        commitDesign(SchmidtCameraCommit(*solution_, m->code, m->index));
}

} // namespace voran
