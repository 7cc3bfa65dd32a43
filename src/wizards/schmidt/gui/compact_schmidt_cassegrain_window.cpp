/*
 * Runs a pre-design in two steps: five typed numbers give a mirror pair, then the pair with the
 * plate boxes gives three corrector designs, one per table column. pair_ and plate_ carry the
 * results from step to step, and a newly solved pair drops the plate solved before it. The buttons
 * follow that order: the plate's button waits for a pair and the three writers wait for a plate. A
 * writer commits its column's design at the power then standing in that column's box.
 */
#include "wizards/schmidt/gui/compact_schmidt_cassegrain_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/number_text.h"
#include "platform/controls.h"
#include "platform/wrap_button.h"
#include "wizards/common/gui/two_mirror_results.h"
#include "wizards/common/gui/two_mirror_sketch.h"

namespace voran {

namespace {

const PredesignWindowSpec kFrame{
    "FrmSchCass",
    "Compact Schmidt-Cassegrain type  - Predesign -",
    11850,
    8350,
    21,
    "Compact (curved-field) Schmidt-Cassegrain Predesign",
    {"Step 1 - Enter Cassegrain Parameters", "Step 2 - Click on Cassegrain Calculation button",
     "Step 3 - Select Design wavelength (default is --> e line) ",
     "Step 4 - Select Corrector glass (or enter direct index) ",
     "Step 5 - Enter Corrector Parameters ", "Step 6 - Click on  Corrector Calculation",
     "Step 7 - Select the button(<Aspher.Prim.>or<Aspher.Second>or<Asph.Prim.and Secondary>) to "
     "analyze the project",
     "         (after clicking the design window will be minimized on the <Start bar>)",
     "Step 8 - If necessary Maximize Design-window and (slightly)change  Corrector Power and/or "
     "mirrors separation for design optimization.",
     "Step 9 - Click again on project to analyze  with VORAN"},
};

const CorrectorGlassPlace kGlassPlace{240, 3000, "GLASS   SELECTION", " Refr.  Index"};

// The table's columns, left to right, in the order of CompactDesign.
struct ColumnSpec {
    const char* heading;
    const char* hint;
    // Object names of the cells for table rows 0 to 6, in row order, with the power box's tooltip
    // in between.
    const char *radius, *a4, *a6, *power, *actual, *actualHint, *primary, *secondary;
    // A false flag marks a mirror that stays spherical in this design: the constructor writes its
    // cell once and forgetPlate leaves it alone.
    bool primaryConic, secondaryConic; // false: a fixed "Sphere"
    const char* writer;
    const char* writerCaption;
};
// A column's index is cast to CompactDesign and also picks the entry in columns_, writers_ and
// plate_->designs, so reordering these rows alone would put results under the wrong heading.
const ColumnSpec kColumns[3] = {
    {" Asph. Primary Design", "Aplanatic Design", "Label54", "Label55", "Label57", "Label59",
     "Text11", "Change power if necessary", "Label52", "Label53", true, false, "CommandOKAsfPrim",
     "ASPHERICAL PRIMARY"},
    {"Asph.Second. Design", "Aplanatic Design", "Label30", "Label33", "Label35", "Label28",
     "Text10", "Change Power if necessary", "Label50", "Label51", false, true, "CommandOKAsfSec",
     "ASPHERICAL SECONDARY"},
    {"Both Aspher. mirrors", "Anastigmatic Design", "Label45", "Label46", "Label65", "Label66",
     "Text12", "Change power if necessary", "Label67", "Label68", true, true, "CommandBothAsf",
     "BOTH  ASPHERICAL"},
};

constexpr const char* kCoefficient = "0.000000E+00";
// In twips: the left edge of the results side, the row pitch, the widths of a caption and of a
// cell, and the gap between columns.
constexpr double kRight = 5000, kStep = 290, kCaption = 2000, kCell = 1450, kGap = 50;

} // namespace

// Places the controls at fixed positions, input on the left and results on the right. The plate's
// button and the writers start disabled, so the Cassegrain calculation has to come first.
FrmSchCass::FrmSchCass(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : CorrectorWindow(kFrame, app, sheet, kGlassPlace, parent) {
    QWidget* b = body();
    MakeCaption(b, "LabelInput", "DATA  INPUT", 240, 120, 3000, 285);
    // Row k is read into roles[k] in RunCompactMirrors and paired with an input kind in its list
    // of boxes, so all three must keep the same order.
    const char* mirrorInputs[5][2] = {{"Text1", "Effective Focal Length"},
                                      {"Text2", "F1 (primary focal len.)"},
                                      {"Text3", "D1 (primary diameter)"},
                                      {"Text4", "E (primary-foc. plane)"},
                                      {"Text5", "Df (field diam. in mm)"}};
    // The rows stand at 480, 870, 1260, 1650 and 2040, which leaves the button at 2450 clear below
    // them.
    for (int k = 0; k < 5; ++k)
        mirrorBoxes_[static_cast<std::size_t>(k)] =
            inputRow(mirrorInputs[k][0], mirrorInputs[k][1], 480 + 390 * k);
    Command1_ = MakeControl<QPushButton>(b, "Command1Cass", 240, 2450, 4260, 450);
    Command1_->setText(QStringLiteral("Cassegrain Calculation"));
    Text8_ = inputRow("Text8", "DP (Corr.- mirror dist.)", 4700, 285, false);
    Text7_ = inputRow("Text7", "Corrector Thickness", 5090, 285, false);
    Text6_ = inputRow("Text6", "Neutral Zone Position --->0 (center) to 1 (edge). Usually 0.866",
                      5450, 780, false);
    Text6_->setText(QStringLiteral("0.866"));
    Command4Corr_ = MakeControl<QPushButton>(b, "Command4Corr", 240, 6350, 4260, 450);
    Command4Corr_->setText(QStringLiteral("Corrector Calculation"));
    Command4Corr_->setEnabled(false);

    const double width = kFrame.widthTwips - 240 - kRight;
    BoldCaption(MakeCaption(b, "LabelHeading",
                            QStringLiteral("Compact Aplanatic    SCHMIDT- CASSEGRAIN  -Predesign-"),
                            kRight, 60, width, 285));
    auto* sketch =
        new TwoMirrorSketch(b, SchmidtCassegrainSketch(SchmidtCassegrainDrawing::Compact));
    sketch->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(sketch, kRight, 420, width, 780);

    BoldCaption(MakeCaption(b, "LabelResults", "RESULTS", kRight, 1250, 2500, 285));
    double y = 1550;
    // RunCompactMirrors asks for the same list again and fills the labels by position, so both
    // calls need the same arguments.
    for (const ResultSpec& r : SchmidtCassegrainResults(nullptr, 0)) {
        mirrorResults_.push_back(resultRow(r.name, r.caption, kRight, y));
        y += kStep;
    }

    // The plate's table: a caption column, then one column per design with
    // its writer underneath.
    y += 70;
    BoldCaption(
        MakeCaption(b, "LabelTable", "High-Order  Surface   parameters", kRight, y, width, 285));
    const double headTop = y + 300, rowsTop = headTop + 500;
    // The power boxes are taller than the labels: their row has room around it.
    auto rowTop = [rowsTop](int row) {
        // Row 3 starts 870 below rowsTop, row 4 at 1160 + 30 = 1190 and row 5 at 1450 + 60 = 1510.
        // The power box, raised by 15 and 315 tall, spans 1175 to 1490 and so keeps 20 clear of
        // the labels on both sides.
        return rowsTop + row * kStep + (row >= 4 ? 30 : 0) + (row >= 5 ? 30 : 0);
    };
    const char* rowCaptions[7] = {
        "Curv.Rad",      "A4 coeff.",         "A6 coeff.",       "Corrector Ref. Power ",
        "Actual  Power", "Primary Aspher. K", "Secondary Asph.K"};
    for (int r = 0; r < 7; ++r) {
        QLabel* l =
            MakeCaption(b, QStringLiteral("CaptionRow%1").arg(r),
                        QString::fromLatin1(rowCaptions[r]), kRight, rowTop(r), kCaption, 285);
        if (r == 3)
            l->setToolTip(QStringLiteral("Reference Power of  Corrector (True Schmidt =1)"));
        if (r == 4) l->setToolTip(QStringLiteral("If necessary alter Corrector Power"));
    }
    // Row 7 is one past the last row, so the buttons follow the table if the row pitch changes.
    const double buttonsTop = rowTop(7) + 70;
    MakeCaption(b, "LabelAnalyze", "O.K. Analyze Design with:", kRight, buttonsTop, kCaption, 450)
        ->setWordWrap(true);
    for (std::size_t k = 0; k < 3; ++k) {
        const ColumnSpec& c = kColumns[k];
        // The columns start at 7050, 8550 and 10050.
        const double left = kRight + kCaption + kGap + static_cast<double>(k) * (kCell + kGap);
        QLabel* head = MakeCaption(b, QStringLiteral("Heading%1").arg(k),
                                   QString::fromLatin1(c.heading), left, headTop, kCell, 450);
        head->setWordWrap(true);
        head->setToolTip(QString::fromLatin1(c.hint));
        auto cell = [&](const char* name, int row) {
            return MakeValueLabel(b, QString::fromLatin1(name), left, rowTop(row), kCell, 285);
        };
        Column& col = columns_[k];
        col.radius = cell(c.radius, 0);
        col.a4 = cell(c.a4, 1);
        col.a6 = cell(c.a6, 2);
        col.power = cell(c.power, 3);
        col.actual = MakeControl<QLineEdit>(b, QString::fromLatin1(c.actual), left, rowTop(4) - 15,
                                            kCell, 315);
        col.actual->setToolTip(QString::fromLatin1(c.actualHint));
        col.primary = cell(c.primary, 5);
        col.secondary = cell(c.secondary, 6);
        if (!c.primaryConic) col.primary->setText(QStringLiteral("Sphere"));
        if (!c.secondaryConic) col.secondary->setText(QStringLiteral("Sphere"));
        auto* w =
            MakeControl<WrapButton>(b, QString::fromLatin1(c.writer), left, buttonsTop, kCell, 450);
        w->setText(QString::fromLatin1(c.writerCaption));
        w->setEnabled(false);
        const auto design = static_cast<CompactDesign>(k);
        // The design is captured by value, so each button keeps its own after the loop has moved
        // on.
        connect(w, &QPushButton::clicked, this, [this, design] { WriteCompact(design); });
        writers_[k] = w;
    }
    connect(Command1_, &QPushButton::clicked, this, [this] { RunCompactMirrors(); });
    connect(Command4Corr_, &QPushButton::clicked, this, [this] { RunCompactPlate(); });
}

// Puts the plate's side back to where it stood before its calculation. It serves a failed plate
// step, a failed mirror step and a newly solved pair alike.
void FrmSchCass::forgetPlate() {
    plate_.reset();
    for (std::size_t k = 0; k < 3; ++k) {
        Column& c = columns_[k];
        for (QLabel* l : {c.radius, c.a4, c.a6, c.power})
            l->clear();
        if (kColumns[k].primaryConic) c.primary->clear();
        if (kColumns[k].secondaryConic) c.secondary->clear();
        // A power typed here belonged to the dropped plate; the next plate fills in its own.
        c.actual->clear();
        writers_[k]->setEnabled(false);
    }
}

void FrmSchCass::RunCompactMirrors() {
    const auto solve = [this] {
        TwoMirrorInputs in;
        // Pairs boxes with fields by position: box 0 sets the focal length, box 3 the distance
        // from primary to focus.
        double* roles[5] = {&in.focalLength, &in.primaryFocal, &in.diameter, &in.primaryToFocus,
                            &in.fieldDiameter};
        for (std::size_t k = 0; k < 5; ++k)
            *roles[k] = Val(mirrorBoxes_[k]->text().toStdString());
        // If the solver throws, the assignment does not happen and the former pair is still held;
        // clearing it is left to the forget step.
        pair_ = SolveTwoMirror(in, CompactAsphericLayout());
    };
    const auto forget = [this] {
        pair_.reset();
        for (QLabel* l : mirrorResults_)
            l->clear();
        // The plate was computed from the pair, so it cannot outlive it.
        forgetPlate();
    };
    using enum PredesignInput;
    const PredesignBoxes reads = {{mirrorBoxes_[0], FocalLength},
                                  {mirrorBoxes_[1], PrimaryFocal},
                                  {mirrorBoxes_[2], Diameter},
                                  {mirrorBoxes_[3], FocusDistance},
                                  {mirrorBoxes_[4], FieldDiameter}};
    // Leaving here matters: the code below reads pair_, which is empty after a failure.
    if (!calculate(solve, forget, kCompactMirrorsFailure.data(), reads, {Command4Corr_})) return;
    // The plate was solved for the last pair: it waits for the plate's step again.
    forgetPlate();
    const std::vector<ResultSpec> rows = SchmidtCassegrainResults(nullptr, 0);
    for (std::size_t k = 0; k < rows.size(); ++k)
        mirrorResults_[k]->setText(ShownText(*pair_, rows[k]));
}

void FrmSchCass::RunCompactPlate() {
    // The click method is public and can be called while the button is disabled, and the solver
    // needs a pair to work on.
    if (!pair_) return;
    const auto solve = [this] {
        CompactPlateInputs in;
        in.neutralZone = Val(Text6_->text().toStdString());
        in.thickness = Val(Text7_->text().toStdString());
        in.index = typedIndex();
        in.plateDistance = Val(Text8_->text().toStdString());
        plate_ = SolveCompactPlate(*pair_, in);
    };
    // The pair is the last Cassegrain calculation's: its boxes are not read again.
    const PredesignBoxes reads = {{Text8_, PredesignInput::CorrectorDistance},
                                  {Text7_, PredesignInput::Thickness},
                                  {Text6_, PredesignInput::NeutralZone},
                                  indexBox()};
    // The three writers are handed over as the buttons that depend on this step, and a false
    // return skips the table, since there may be no plate to show.
    if (!calculate(
            solve, [this] { forgetPlate(); }, kCompactPlateFailure.data(), reads,
            std::vector<QPushButton*>(writers_.begin(), writers_.end())))
        return;
    for (std::size_t k = 0; k < 3; ++k) {
        const CompactDesignSolution& d = plate_->designs[k];
        Column& c = columns_[k];
        c.radius->setText(DecimalsText(d.atReference.radius, 3));
        // Seven significant digits: the full number text does not fit a column.
        c.a4->setText(QString::fromStdString(FormatNumber(d.atReference.A4, kCoefficient)));
        c.a6->setText(QString::fromStdString(FormatNumber(d.atReference.A6, kCoefficient)));
        c.power->setText(DecimalsText(d.power, 5));
        // The box starts at the computed power rounded to five decimals, 1.23457 for 1.234567.
        // Left untouched, it is this rounded number that WriteCompact reads back, not the full
        // value.
        c.actual->setText(QString::fromStdString(StrDouble(RoundDecimals(d.power, 5))));
        // A conic is present only where the solution has one; otherwise the cell keeps its text,
        // the fixed "Sphere" on a spherical mirror.
        if (d.conics.primary) c.primary->setText(DecimalsText(*d.conics.primary, 5));
        if (d.conics.secondary) c.secondary->setText(DecimalsText(*d.conics.secondary, 5));
    }
}

// Hands the pair, the plate and the chosen column's power to the commit step, without solving the
// plate again here.
void FrmSchCass::WriteCompact(CompactDesign design) {
    // Enabled only by a plate solved for the pair held now.
    if (!pair_ || !plate_) return;
    QLineEdit* power = columns_[static_cast<std::size_t>(design)].actual;
    // The index comes from the solved plate's inputs, not from the box, which may have been edited
    // since. The power is the opposite case: it is read from its box inside the lambda, so an edit
    // made after the calculation counts.
    commitPlate(plate_->inputs.index, [this, design, power](const PlateMedium& m) {
        return CompactSchmidtCassegrainCommit(*pair_, *plate_, design,
                                              Val(power->text().toStdString()), m.code, m.index);
    });
}

} // namespace voran
