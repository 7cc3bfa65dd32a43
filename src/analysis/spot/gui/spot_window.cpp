/*
 * Traces the spot diagram of one field point and shows it with its figures. An update reads the
 * controls into SpotSettings and SpotLook, has ComputeSpotDiagram fill scratch_, draws that, and
 * swaps it into result_ when it is marked computed. From then on drawn_ points at the diagram on
 * the picture, while look_ and the kept design hold the rest needed to draw it at a new size
 * without tracing. Changing the background blanks the picture and clears drawn_, so a resize draws
 * nothing until the next update.
 */
#include "analysis/spot/gui/spot_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <utility>

#include "common/number_text.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/twips.h"
#include "spectrum/wavelength_table.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The field's kinds that Label16 shows.
const QString kAngle = QStringLiteral("Angle");
const QString kObjectHeight = QStringLiteral("Object Height");

QLabel* Caption(QWidget* parent, const char* name, const char* text, double l, double t, double w,
                double h = 240) {
    return MakeCaption(parent, name, text, l, t, w, h);
}

QLabel* Value(QWidget* parent, const char* name, double l, double t, double w) {
    return MakeValueLabel(parent, name, l, t, w);
}

} // namespace

// Places the controls in twips, connects them, then loads the starting choices. The order matters:
// the control members are plain pointers with no value until their control is made, and
// setBackground and the reference focus calls at the end use them.
frmspot::frmspot(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("frmspot"),
                     QStringLiteral("Detailed Polichromatic SPOT-DIAGRAM "), parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(11250, 7850);

    Picturespot_ = MakeControl<DrawingSurface>(b, "Picturespot", 60, 60, 7500, 5300);

    // Results under the picture.
    Caption(b, "Label14", "SPOT diameter", 60, 5450, 1300);
    lbldiamspot_ = Value(b, "lbldiamspot", 1400, 5450, 1150);
    Caption(b, "Label15", "RMS- Radius", 60, 5760, 1300);
    lbldiamrms_ = Value(b, "lbldiamrms", 1400, 5760, 1150);
    Caption(b, "Label4", "Image Height", 60, 6070, 1300);
    lblaltezza_ = Value(b, "lblaltezza", 1400, 6070, 1150);
    Lbldiamairy_ = Value(b, "Lbldiamairy", 2700, 5450, 1150);
    Caption(b, "Label13", "<--- AIRY Diam.", 3900, 5450, 1500);
    Caption(b, "Label12", " % VIGNETT.", 2700, 5760, 1200);
    Lblpercentvig_ = Value(b, "Lblpercentvig", 3900, 5760, 900);
    Caption(b, "Label10", "Total Rays ", 5450, 5450, 1200);
    Lblraggitot_ = Value(b, "Lblraggitot", 6650, 5450, 900);
    Caption(b, "Label7", "No-VIGN.rays", 5450, 5760, 1200);
    Lblragginonvig_ = Value(b, "Lblragginonvig", 6650, 5760, 900);
    Caption(b, "Label9", " VIGNETT.rays", 5450, 6070, 1200);
    Lblraggivig_ = Value(b, "Lblraggivig", 6650, 6070, 900);
    Label8_ = Caption(b, "Label8", "", 60, 6420, 7400);

    // Settings at the right.
    const double x = 7700, w = 3300;
    // Two columns, 1600 wide, start at x and x + 1700, so the right one ends at 7700 + 3300 =
    // 11000, inside the window's 11250.
    Cmdeseguispot_ = MakeControl<QPushButton>(b, "Cmdeseguispot", x, 60, w, 420);
    Cmdeseguispot_->setText(QStringLiteral("Update  SPOT-DIAGRAM "));
    Command1_ = MakeControl<QPushButton>(b, "Command1", x, 520, w, 360);
    Command1_->setText(QStringLiteral("AutoFocus  (Min.on-axis RMS)"));
    ComboField_ = MakeControl<QComboBox>(b, "ComboField", x, 940, 1600, 300);
    ComboField_->addItems({QStringLiteral("On-axis"), QStringLiteral("Full-Field")});
    Caption(b, "Label6", "Field Angle", x + 1700, 920, 1600);
    // The field's kind, and under it its value on a row of its own: an
    // object height or an angle as typed can be a long number.
    Label16_ = Caption(b, "Label16", "Angle (Degree)", x + 1700, 1160, 1600);
    Lblangolo_ = Caption(b, "Lblangolo", "", x + 1700, 1400, 1600);
    // The value label above ends at 1400 + 240 = 1640, and the shift puts the next caption at 1420
    // + 260 = 1680, just clear of it.
    const double down = 260; // the rows below, under the value
    auto* rays = Caption(b, "Label1", "Rays per color", x, 1420 + down, 1600);
    rays->setToolTip(QStringLiteral("Select the number of rays for each color"));
    Comboraggi_ = MakeControl<QComboBox>(b, "Comboraggi", x, 1670 + down, 1600, 300);
    Caption(b, "Label23", "BackColor", x + 1700, 1420 + down, 1600);
    Combo1_ = MakeControl<QComboBox>(b, "Combo1", x + 1700, 1670 + down, 1600, 300);
    // The positions carry meaning: setBackground indexes its colours by them, and RunSpotDiagram
    // takes position 1 as black.
    Combo1_->addItems({QStringLiteral("White"), QStringLiteral("Black"), QStringLiteral("Grey")});
    checks_ =
        new WavelengthChecks({"Check_e", "Check_r", "Check_c", "Check_f", "Check_g", "Check_h"}, b);
    PlaceTwips(checks_, x, 2050 + down, 1600, 2250);
    CheckVIGN_ = MakeControl<QCheckBox>(b, "CheckVIGN", x + 1700, 2050 + down, 1600, 280);
    CheckVIGN_->setText(QStringLiteral("Plot Vign.Rays"));
    Caption(b, "Label2", "Refer.  B.F.L. ", x + 1700, 2400 + down, 1600);
    Lbl_bflrif_ = Value(b, "Lbl_bflrif", x + 1700, 2640 + down, 1600);
    auto* actual = Caption(b, "Label3", "Actual B.F.L.", x + 1700, 2950 + down, 1600);
    actual->setToolTip(QStringLiteral("Actual Back focal length"));
    Txtbflattuale_ = MakeControl<QLineEdit>(b, "Txtbflattuale", x + 1700, 3190 + down, 1600, 300);
    auto* curv = Caption(b, "Label5", " Field Curv.Rad.", x + 1700, 3540 + down, 1600);
    curv->setToolTip(QStringLiteral(
        "Enter the curvature radius of focal surfaces (zero for flat focal surface)"));
    Txtrcpf_ = MakeControl<QLineEdit>(b, "Txtrcpf", x + 1700, 3780 + down, 1600, 300);
    Txtrcpf_->setText(QStringLiteral("0"));
    auto* zoom = Caption(b, "Lblscala", "ZOOM", x, 4450 + down, 700);
    zoom->setToolTip(QStringLiteral("Magnification of the diagram: a larger value zooms in"));
    TxtScala_ = MakeControl<QLineEdit>(b, "TxtScala", x + 750, 4420 + down, 850, 300);
    TxtScala_->setText(QStringLiteral("1"));
    for (QLineEdit* box : {Txtbflattuale_, Txtrcpf_, TxtScala_})
        selectAllOnFocus(box);

    connect(Cmdeseguispot_, &QPushButton::clicked, this, &frmspot::Cmdeseguispot_Click);
    connect(Command1_, &QPushButton::clicked, this, &frmspot::Command1_Click);
    connect(Comboraggi_, &QComboBox::activated, this, [this](int pos) {
        // A position without a density leaves the previous one in force.
        if (auto d = DensityAtPosition(pos)) density_ = *d;
    });
    connect(Combo1_, &QComboBox::activated, this, [this](int pos) { setBackground(pos); });
    // Drawn again at the picture's new size once it has a diagram.
    drawAgainAtEachSize(Picturespot_, [this] {
        // Uses the design and look kept at the last update, so edits made since in the sheet or
        // the boxes don't mix with the old rays.
        if (drawn_) draw(keptDesign(), *drawn_, look_);
    });

    // Load.
    FillRaysPerColour(Comboraggi_);
    ComboField_->setCurrentIndex(0);
    // Qt emits activated only for a choice by the user, so setting an index here runs neither
    // handler. That is why the density and the background are also set by hand.
    Comboraggi_->setCurrentIndex(2);
    density_ = *DensityAtPosition(2);
    Combo1_->setCurrentIndex(0);
    setBackground(0);
    const Design& d = sheet_.design();
    followReferenceFocus(d, Txtbflattuale_, ZeroFocus::Vertex);
    showReferenceFocus(Lbl_bflrif_, {FocusText::Label, 3});
    fillReferenceFocus({FocusText::Label, 3});
    Label8_->setText(Q(sheet_.Lblnome.text()));
}

// Reads the wavelengths and the field from the sheet anew at each activation. An ObjectDistance of
// 0 means the field is shown as an angle, otherwise as an object height.
void frmspot::Form_Activate() {
    const Design& d = sheet_.design();
    checks_->showWavelengths(d);
    if (d.ObjectDistance == 0) {
        Label16_->setText(kAngle);
        Lblangolo_->setText(Q(StrDouble(ReadFieldAngles(sheet_).y)));
    } else {
        Label16_->setText(kObjectHeight);
        Lblangolo_->setText(Q(StrDouble(d.ObjectHeight)));
    }
}

// A position outside 0 to 2 leaves both the colour and the diagram alone. A valid one leaves
// SpotComputed_ as it was, so afterPrint can still compute a diagram after the picture was
// blanked.
void frmspot::setBackground(int position) {
    static const QColor kBack[] = {Qt::white, Qt::black, QColor(230, 230, 230)};
    if (position < 0 || position > 2) return;
    Picturespot_->setBackColor(kBack[position]);
    drawn_ = nullptr; // the picture is blank until the next update
}

void frmspot::Cmdeseguispot_Click() {
    // Read from the text again, because a selection made in code sends no activated signal and
    // would leave density_ behind.
    if (auto d = DensityForText(Comboraggi_->currentText())) density_ = *d;
    RunSpotDiagram();
    SpotComputed_ = true;
}

void frmspot::Command1_Click() {
    // The autofocus is handed the same box that RunSpotDiagram reads as the image distance, so the
    // new diagram is traced at whatever the box then holds. If it returns false, nothing is
    // traced.
    if (RunGeometricAutoFocus(sheet_.design(), checks_->flags(), Txtbflattuale_))
        Cmdeseguispot_Click();
}

// Draws again what the window showed; one that has drawn nothing stays empty
// until its first update.
void frmspot::afterPrint() {
    if (SpotComputed_) RunSpotDiagram();
}

void frmspot::RunSpotDiagram() {
    // A call that arrives while a diagram is being computed is dropped, since it would overwrite
    // scratch_ in use. The flag is cleared only after the message box of a failed trace has
    // closed.
    if (computing_) return;
    computing_ = true;
    const Design& design = sheet_.design();
    SpotSettings s;
    // With no text in the list the density is 10, whatever density_ holds.
    s.gridDensity = Comboraggi_->currentText().isEmpty() ? 10 : density_;
    try {
        // A number beyond a double in a box fails as the trace does.
        if (Val(TxtScala_->text().toStdString()) == 0) TxtScala_->setText(QStringLiteral("1"));
        // The box was set to 1 above if it read 0, so this doesn't divide by zero, and the sign is
        // ignored. A box of 2 or -2 gives 0.5, and over the 500 below a plot scale of 0.001 mm per
        // unit.
        const double zoom = 1 / std::fabs(Val(TxtScala_->text().toStdString()));
        s.fullField = ComboField_->currentIndex() == 1;
        const FieldAngles angles = ReadFieldAngles(sheet_);
        s.fieldYDegrees = angles.y;
        s.fieldXDegrees = angles.x;
        s.imageRadius = Val(Txtrcpf_->text().toStdString());
        s.imageDistance = Val(Txtbflattuale_->text().toStdString());
        s.wavelengths = checks_->flags();
        const SpotLook look{zoom / 500, Combo1_->currentIndex() == 1, CheckVIGN_->isChecked()};
        ComputeSpotDiagram(design, s, scratch_);
        // Drawn before the swap, so if tracing or drawing throws, result_ still holds the last
        // computed diagram.
        draw(design, scratch_, look);
        // No passed ray: the figures keep what they showed, the picture
        // shows the rays that were stopped.
        const bool computed = scratch_.computed;
        // The swap hands the old result's ray buffer to scratch_ for the next trace. It also moves
        // the new rays, so drawn_ has to be set after it, to result_.
        if (computed) std::swap(result_, scratch_);
        drawn_ = computed ? &result_ : &scratch_;
        look_ = look;
        keepDesign(design);
        markUpToDate();
    } catch (const std::exception&) {
        // The buffer traced into holds nothing: the picture stays as it is.
        if (drawn_ == &scratch_) drawn_ = nullptr;
        MsgBox(QStringLiteral("Ray-Trace ERROR! "));
    }
    computing_ = false;
}

// Takes all it draws from its arguments and reads no input control, because a resize calls it with
// kept values while the boxes may have changed.
void frmspot::draw(const Design& design, const SpotDiagramResult& r, const SpotLook& look) {
    const double plotScale = look.plotScale;
    // Unrounded, so that it is rounded once, to the decimals shown (the
    // design's AiryRadius is rounded to 4 already).
    const double airy = 2 * AiryRadiusAt(design, design.Wavelength[1]);
    DrawingSurface& p = *Picturespot_;
    const QColor pen = look.black ? QColor(Qt::white) : QColor(Qt::black);
    p.Cls();
    // Makes the picture 380 units wide and 268 high with y upwards and the reference point at (0,
    // 0). At 7500 by 5300 twips a unit is nearly the same length both ways, about 19.7 and 19.8
    // twips.
    p.Scale(-190, 144, 190, -124);
    p.setDrawWidth(2);
    p.setForeColor(pen);
    // The scale bar: from -90 to 100 is 190 units, the factor used for its label below. At zoom 1
    // the scale is 0.002, so it reads 0.380 mm. Change the length and the factor together.
    p.Line(-175, -90, -175, 100);
    p.setDrawWidth(1);
    p.setCurrentX(-185);
    p.setCurrentY(-93);
    p.Print(Q(FixedText(plotScale * 190, 3)));
    Lbldiamairy_->setText(Q(FixedText(airy, 6)));
    // The Airy disc beside the spot at the same scale, so the two compare directly: a radius of
    // 0.004 mm at 0.002 mm per unit is 2 units.
    p.Circle(170, -100, design.AiryRadius / plotScale);

    const float scale = static_cast<float>(plotScale);
    const bool vign = look.plotVignetted;
    for (const SpotRay& ray : r.rays) {
        const float px = static_cast<float>((ray.x - r.referenceX) / scale);
        const float py = static_cast<float>((ray.y - r.referenceY) / scale);
        if (!ray.vignetted) {
            const QColor c = ColorFromRgb(StoredWavelengthColour(design, ray.slot));
            p.PSet(px, py, c);
            // Unless the result is marked uncentred, each passed ray also stands for its mirror
            // image across the vertical through the reference: px 12 is plotted at 12 and -12.
            if (!r.uncentred) p.PSet(-px, py, c);
        } else if (vign) {
            p.PSet(px, py, Qt::black);
            if (!r.uncentred)
                p.PSet(static_cast<float>((-ray.x - r.referenceX) / scale), py, Qt::black);
        }
    }
    p.Refresh();
    if (!r.computed) return; // the figures keep what they showed
    lbldiamspot_->setText(Q(FixedText(r.diameter, 5)));
    lbldiamrms_->setText(Q(FixedText(r.rmsRadius, 5)));
    lblaltezza_->setText(Q(FixedText(r.imageHeight, 3)));
    Lblpercentvig_->setText(Q(FixedText(r.vignettedPercent, 2)));
    Lblraggitot_->setText(Q(StrDouble(r.shownTotal)));
    Lblragginonvig_->setText(Q(StrDouble(r.shownPassed)));
    Lblraggivig_->setText(Q(StrDouble(r.shownVignetted)));
}

} // namespace voran
