/*
 * Builds a window with a column of controls beside a three-by-three array of pictures, traces a
 * spot for each of nine field points and paints them. A computation reads the controls, fills
 * result_ and look_, keeps the design it worked on and then paints. Painting takes its data from
 * those kept values, so a resize repaints without tracing again and without picking up half-edited
 * controls. drawn_ gates the painting: a change of background clears it, and a computation sets it
 * again whether or not the trace succeeded.
 */
#include "analysis/spot/gui/total_field_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "analysis/spot/gui/spot_grid_support.h"
#include "analysis/spot/gui/spot_markers.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "spectrum/wavelength_table.h"

namespace voran {

namespace {

const QColor kPictureGrey(230, 230, 230);

QLabel* Caption(QWidget* parent, const char* name, const char* text, double l, double t, double w,
                double h = 240) {
    return MakeCaption(parent, name, text, l, t, w, h);
}

// The field label of spot k: angles in degrees or object points in mm.
QString FieldLabel(int k, double x, double y, bool finite) {
    // With the object at infinity the centre picture is the axis itself, where both angles are 0,
    // so one decimal is enough; the other labels get three.
    const int decimals = k == 4 && !finite ? 1 : 3;
    return QStringLiteral("Xfield  ") + Q(FixedText(x, decimals)) + QStringLiteral("  Yfield  ") +
           Q(FixedText(y, decimals));
}

} // namespace

FrmTotalFieldSpot::FrmTotalFieldSpot(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmTotalFieldSpot"),
                     QStringLiteral("Total Field Spot-Diagram"), parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(9250, 7300);

    const double x = 60, w = 1800;
    Command1_ = MakeControl<QPushButton>(b, "Command1", x, 60, w, 420);
    Command1_->setText(QStringLiteral("UPDATE SPOT"));
    Command2_ = MakeControl<QPushButton>(b, "Command2", x, 520, w, 360);
    Command2_->setText(QStringLiteral("AutoFocus"));
    checks_ = new WavelengthChecks(
        {"Check_ee", "Check_rr", "Check_cc", "Check_ff", "Check_gg", "Check_hh"}, b);
    checks_->setObjectName(QStringLiteral("Frame3"));
    PlaceTwips(checks_, x, 940, w, 2250);
    auto* rays = Caption(b, "Label19", "Rays  per color", x, 3260, w);
    rays->setToolTip(QStringLiteral("Select the number of rays for each color"));
    Comboraggi_ = MakeControl<QComboBox>(b, "Comboraggi", x, 3500, w, 300);
    Caption(b, "Label12", "BackColor", x, 3860, w);
    Combo1_ = MakeControl<QComboBox>(b, "Combo1", x, 4100, w, 300);
    Combo1_->addItems({QStringLiteral("White"), QStringLiteral("Black"), QStringLiteral("Grey")});
    Caption(b, "Label6", "ZOOM", x, 4490, 700);
    TxtScala_ = MakeControl<QLineEdit>(b, "TxtScala", 800, 4460, 1060, 300);
    TxtScala_->setToolTip(QStringLiteral("increase the value to zoom In"));
    TxtScala_->setText(QStringLiteral("1"));
    CheckAiry_ = MakeControl<QCheckBox>(b, "CheckAiry", x, 4830, w, 280);
    CheckAiry_->setText(QStringLiteral("Show Airy "));
    Caption(b, "Label30", "AiryDiam.", x, 5150, 900);
    Label31_ = Caption(b, "Label31", "", 1000, 5150, 860);
    auto* ref = Caption(b, "Label1", " Refer.  BFL", x, 5460, w);
    ref->setToolTip(QStringLiteral("Reference Back Focal Lenght"));
    Lbl_bflriferimento_ = MakeControl<QLabel>(b, "Lbl_bflriferimento", x, 5700, w, 255);
    Lbl_bflriferimento_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* actual = Caption(b, "Label3", "Actual  B.F.L.", x, 6000, w);
    actual->setToolTip(QStringLiteral("Actual Back Focal Lenght"));
    Txtbflattuale_ = MakeControl<QLineEdit>(b, "Txtbflattuale", x, 6240, w, 300);
    auto* curv = Caption(b, "Label2", "Field Curv.Rad.", x, 6600, w);
    curv->setToolTip(QStringLiteral("Focal surface Curvature radius"));
    Txtrcpf_ = MakeControl<QLineEdit>(b, "Txtrcpf", x, 6840, w, 300);

    Label4_ = Caption(b, "Label4", "", 1920, 60, 7185, 260);
    // The pictures run row by row from the top left: k = 5 is column 2 of row 1, at left 1920 +
    // 4800 = 6720 and top 360 + 2280 = 2640. The pitch of 2400 by 2280 leaves 15 between
    // neighbours.
    for (int k = 0; k < 9; ++k) {
        const double left = 1920 + 2400 * (k % 3), top = 360 + 2280 * (k / 3);
        Picture1_[static_cast<std::size_t>(k)] = MakeControl<DrawingSurface>(
            b, QStringLiteral("Picture1_%1").arg(k), left, top, 2385, 2265);
    }

    connect(Command1_, &QPushButton::clicked, this, &FrmTotalFieldSpot::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &FrmTotalFieldSpot::Command2_Click);
    // A new choice is only stored here; the spots change at the next computation. A position
    // without a density leaves the old one in force.
    connect(Comboraggi_, &QComboBox::activated, this, [this](int pos) {
        if (auto d = DensityAtPosition(pos)) density_ = *d;
    });
    connect(Combo1_, &QComboBox::activated, this, [this](int pos) {
        for (DrawingSurface* p : Picture1_)
            SetSpotBackground(p, pos, kPictureGrey);
        drawn_ = false; // blank until the next computation
        // A repaint would not do, because look_.fore was chosen for the old background.
        // SpotsComputed_ is set by Command1_Click alone, so before that the pictures wait for the
        // next computation.
        if (SpotsComputed_) ComputeTotalFieldSpot();
    });

    // Load.
    FillRaysPerColour(Comboraggi_);
    // The list has to be filled before position 2 can be chosen. Setting the index in code does
    // not emit activated, so density_ is set by hand on the next line, which relies on position 2
    // having a density.
    Comboraggi_->setCurrentIndex(2);
    density_ = *DensityAtPosition(2);
    Combo1_->setCurrentIndex(0);
    for (DrawingSurface* p : Picture1_)
        SetSpotBackground(p, 0, kPictureGrey);
    const Design& d = sheet_.design();
    Label4_->setText(Q(d.DesignFileName));
    followReferenceFocus(d, Txtbflattuale_, ZeroFocus::Reference);
    showReferenceFocus(Lbl_bflriferimento_, {FocusText::Label, 3});
    fillReferenceFocus({FocusText::Label, 3});
    // Handed over last, when the controls that the computation reads exist and hold their starting
    // values.
    computeAtEachSize([this] { ComputeTotalFieldSpot(); });
}

void FrmTotalFieldSpot::Form_Activate() {
    // Takes the density, the wavelengths and the Airy size afresh from the list and the sheet's
    // present design, without tracing anything.
    if (auto d = DensityAtPosition(Comboraggi_->currentIndex())) density_ = *d;
    const Design& d = sheet_.design();
    checks_->showWavelengths(d);
    // The design holds the radius and the label shows the diameter: 0.0025 is shown as 0.0050.
    Label31_->setText(Q(FixedText(2 * d.AiryRadius, 4)));
}

void FrmTotalFieldSpot::Command1_Click() {
    ComputeTotalFieldSpot();
    // Stays set from here on, which lets a later change of background recompute at once.
    SpotsComputed_ = true;
}

void FrmTotalFieldSpot::Command2_Click() {
    // The focus box is handed to the search, and the computation that follows reads its distance
    // from that same box. When the search returns false nothing is recomputed and the pictures
    // stay as they are.
    if (RunGeometricAutoFocus(sheet_.design(), checks_->flags(), Txtbflattuale_)) Command1_Click();
}

void FrmTotalFieldSpot::showHelp() {
    MsgBox(QStringLiteral("Total Field  Spot Diagram plots  spot diagrams for each field position "
                          "around optical axis. \n"
                          "Nine Spots are performed: the central spot is on-axis while  upper and "
                          "lower \n"
                          "Spots correspond respectively to X ,Y and -X,-Y direction in order to "
                          "provide \n"
                          " some idea of how each spot would look relative to the other field "
                          "points\n"
                          "Total Field is very useful when used with Uncentered systems."),
           MsgButtons::Ok, QStringLiteral("Total Field Spot Diagram"), MsgIcon::Information);
}

void FrmTotalFieldSpot::ComputeTotalFieldSpot() {
    // Counts a failed run as well, since it is raised before anything can throw.
    ++computations_;
    const Design& design = sheet_.design();
    SpotCellsSettings s;
    s.wholePupil = true; // every spot over the whole pupil, none mirrored
    // Looks the density up by the text shown; a text that matches none keeps the last density.
    if (auto d = DensityForText(Comboraggi_->currentText())) density_ = *d;
    s.gridDensity = density_;
    SpotsLook look;
    look.plotScale = ReadZoomBox(TxtScala_);
    look.fore = SpotForeColour(Combo1_->currentIndex());
    look.airy = CheckAiry_->isChecked();
    // Tells a failure while reading the input from one inside the trace. In the first case result_
    // still belongs to an earlier run, so its fieldsTraced must not be used and look.done becomes
    // 0.
    bool traced = false;
    try {
        s.imageRadius = Val(Txtrcpf_->text().toStdString());
        const double bfl = Val(Txtbflattuale_->text().toStdString());
        // A box that reads as 0 means the design's reference distance, not an image on the last
        // vertex.
        s.imageDistances = {bfl != 0 ? bfl : design.ReferenceBfl};
        const FieldAngles angles = ReadFieldAngles(sheet_);
        look.fieldDegrees = TotalFieldAngle(angles.y, angles.x);
        s.fields = TotalFieldPoints(design, angles.y, angles.x);
        s.wavelengthSlots = CheckedSlots(checks_);
        traced = true;
        ComputeSpotCells(design, s, result_);
    } catch (const std::exception&) {
        // The exception stops here. The spots finished before it are still painted, and the
        // failure is shown in the picture of the point that follows them.
        look.failed = true;
    }
    look.done = traced ? result_.fieldsTraced : 0;
    // The drawing needs the slot numbers that were really traced; the check boxes may have changed
    // by the time of a repaint.
    look.traced = s.wavelengthSlots;
    look_ = std::move(look);
    // The design must be kept and drawn_ set before DrawSpots, which reads the kept design and
    // returns at once while drawn_ is false.
    keepDesign(design);
    drawn_ = true;
    DrawSpots();
    markUpToDate(); // what failed is told, nothing older is left
}

void FrmTotalFieldSpot::DrawSpots() {
    // A resize can arrive before the first computation or after a change of background, when there
    // is nothing valid to paint.
    if (!drawn_) return;
    const Design& design = keptDesign();
    // An object distance of 0 stands for an object at infinity, whose field is given in degrees
    // instead of millimetres.
    const bool finite = design.ObjectDistance != 0;
    // A spot that cannot be drawn at the zoom ends the drawing without a
    // word, as a failing trace does: what is drawn stays, the pictures after
    // it stay clear.
    bool failed = false;
    for (int k = 0; k < 9; ++k) {
        DrawingSurface& p = *Picture1_[static_cast<std::size_t>(k)];
        p.Cls();
        if (failed) {
            p.Refresh();
            continue;
        }
        try {
            drawSpot(p, k, design, finite);
        } catch (const std::exception&) {
            failed = true;
        }
        p.Refresh();
    }
}

void FrmTotalFieldSpot::drawSpot(DrawingSurface& p, int k, const Design& design, bool finite) {
    const SpotsLook& look = look_;
    // Puts the origin in the middle with y upwards, 380 units each way. plotScale is the length of
    // one unit, so lengths are divided by it before they are drawn.
    p.Scale(-190, 190, 190, -190);
    p.setForeColor(look.fore);
    if (k == 4) { // the scale bar, 190 units long
        p.setDrawWidth(2);
        p.Line(-175, -90, -175, 100);
        p.setDrawWidth(1);
        p.setCurrentX(-185);
        p.setCurrentY(-93);
        // The number is the real length of the bar: at a plotScale of 0.001 its 190 units stand
        // for 0.190.
        p.Print(Q(FixedText(look.plotScale * 190, 3)));
    }
    if (look.airy) p.Circle(0, 0, design.AiryRadius / look.plotScale);
    p.setCurrentX(-185);
    // The label stands at the top edge in the first two rows and near the bottom edge in the last
    // one, k = 6 to 8.
    p.setCurrentY(k <= 5 ? 190 : -156);
    // Points below look.done have cells to draw. With look.done = 3 and a failure, pictures 0 to 2
    // show spots, picture 3 the message, and the rest only the bar or Airy circle that belongs to
    // them.
    if (k < look.done) {
        // Column and row become signs of the field: k = 2 gives (1, 1) and k = 6 gives (-1, -1).
        // The labels hold only while TotalFieldPoints lists its points in this same order.
        const int sx = k % 3 - 1, sy = 1 - k / 3;
        const double x = finite ? sx * design.ObjectHeight : sx * look.fieldDegrees;
        const double y = finite ? sy * design.ObjectHeight : sy * look.fieldDegrees;
        p.PrintFitted(FieldLabel(k, x, y, finite));
        for (int si = 0; si < result_.slotCount; ++si) {
            // si is a place in the result, not a slot number: with slots 1 and 3 traced, si = 1 is
            // slot 3, whose colour is wanted.
            const int slot = look.traced[static_cast<std::size_t>(si)];
            DrawSpotCell(p, result_.cell(k, si, 0), result_.cellVignetted(k, si), QPointF(0, 0),
                         look.plotScale, ColorFromRgb(StoredWavelengthColour(design, slot)), false);
        }
    } else if (k == look.done && look.failed) {
        p.Print(QStringLiteral("ERROR! check data"));
    }
}

} // namespace voran
