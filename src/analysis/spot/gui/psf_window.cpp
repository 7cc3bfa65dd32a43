/*
 * Lays out the point spread function window and carries its settings through the ray count to the
 * picture. An update gathers the controls into one settings record, computes into scratch_ and
 * swaps that into result_ only when some rays got through. Redraws from the scroll bars or a
 * resize therefore work from the last good counts, without tracing again. AutoFocus works on the
 * actual B.F.L. box and, if it succeeds, starts the same update, which reads that box afresh.
 */
#include "analysis/spot/gui/psf_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <utility>

#include "analysis/spot/gui/psf_view_painter.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/scroll_bar.h"
#include "platform/shapes.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Value(QWidget* parent, const char* name, double l, double t, double w) {
    return MakeValueLabel(parent, name, l, t, w, 270);
}

// A rotation scroll bar, -90 to 90 degrees.
QScrollBar* RotationBar(QWidget* parent, const char* name, double l, double t, int start) {
    return MakeAngleBar(parent, name, l, t, 2500, 260, -90, 90, start);
}

// Takes its end points in twips, like the other controls, and converts them because the line shape
// is set in pixels.
void LegendLine(QWidget* parent, double x1, double y1, double x2, double y2) {
    auto* line = new LineShape(parent);
    line->setLine(TwipsToPixels(x1), TwipsToPixels(y1), TwipsToPixels(x2), TwipsToPixels(y2));
}

const QString kHelp =
    QStringLiteral(" The Geometric Point Spread Function represents 3-Dimensional \n"
                   " distribution of the energy into the spot-diagram. \n"
                   " Geom. PSF is computed by using  data of the spot diagram\n"
                   " The greater the number of traced rays the higher will \n"
                   " be the accuracy and the longer the computation time.");

} // namespace

Frmpsf::Frmpsf(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("Frmpsf"),
                     QStringLiteral("Geometric Point Spread Function (3D Energy Distribution)"),
                     parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(11700, 7900);

    Picture1_ = MakeControl<DrawingSurface>(b, "Picture1", 60, 60, 7900, 5500);

    // The rotations under the picture.
    struct Rotation {
        const char *bar, *title, *text, *angle, *value;
        int start;
    };
    // The order x, y, z is relied on below: bars[k] and values[k] are handed to the members by
    // position, and DrawSurface passes the three angles on in the same order.
    const Rotation rotations[] = {
        {"HScroll1", "Label2", "X rotation    ", "Label3", "Label8", 25},
        {"HScroll2", "Label9", "Y rotation    ", "Label10", "Label20", 30},
        {"HScroll3", "Label12", "Z rotation    ", "Label14", "Label21", -10}};
    QScrollBar* bars[3];
    QLabel* values[3];
    for (int k = 0; k < 3; ++k) {
        const Rotation& r = rotations[k];
        // The columns start at 60, 2710 and 5360 twips. A bar is 2500 wide, so 150 stay free
        // between neighbours and the last ends at 7860, inside the picture's right edge at 7960.
        const double x = 60 + 2650 * k;
        MakeCaption(b, r.title, r.text, x, 5650, 1300, 240);
        MakeCaption(b, r.angle, "Angle", x + 1350, 5650, 600, 240);
        values[k] = MakeCaption(b, r.value, "", x + 1950, 5650, 550, 240);
        bars[k] = RotationBar(b, r.bar, x, 5950, r.start);
    }
    HScroll1_ = bars[0], HScroll2_ = bars[1], HScroll3_ = bars[2];
    Label8_ = values[0], Label20_ = values[1], Label21_ = values[2];

    // The axis legend: height up, x across, z in depth.
    LegendLine(b, 300, 7050, 300, 6500);
    // The three lines share the corner (300, 7050). Twips grow downwards, so the energy line rises
    // by going from 7050 to 6500.
    LegendLine(b, 300, 7050, 900, 7050);
    LegendLine(b, 300, 7050, 650, 6750);
    MakeCaption(b, "Label1", "Energy [ Y ]", 400, 6400, 1300, 240);
    MakeCaption(b, "Label22", "X", 950, 6920, 300, 240);
    MakeCaption(b, "Label11", "Z", 680, 6690, 250, 230);

    // Settings at the right.
    const double x = 8150, x2 = 9900, w = 1650;
    Command1_ = MakeControl<QPushButton>(b, "Command1", x, 60, 3400, 450);
    Command1_->setText(QStringLiteral("Update PSF"));
    Command1_->setFont(CarriedFont(u"Arial Black", Command1_->font().pointSizeF()));
    Command2_ = MakeControl<QPushButton>(b, "Command2", x, 560, 3400, 380);
    Command2_->setText(QStringLiteral("AutoFocus"));
    auto* rays = MakeCaption(b, "Label27", "Number of rays ", x, 1010, w, 240);
    rays->setToolTip(QStringLiteral("Select the number of rays for each color"));
    Comboraggi_ = MakeControl<QComboBox>(b, "Comboraggi", x, 1270, w, 300);
    MakeCaption(b, "Label19", "Field ", x2, 1010, w, 240);
    ComboField_ = MakeControl<QComboBox>(b, "ComboField", x2, 1270, w, 300);
    MakeTypableList(ComboField_);
    // The order matters: RunGeometricPsf takes index 1 as full field, and only while the text
    // shown still equals that entry.
    ComboField_->addItems({QStringLiteral("On-axis"), QStringLiteral("Full-Field")});
    MakeCaption(b, "Label18", "Plot", x, 1640, w, 240);
    Combo1_ = MakeControl<QComboBox>(b, "Combo1", x, 1900, w, 300);
    MakeTypableList(Combo1_);
    // DrawSurface compares the current text with "Solid", so rewording this entry means changing
    // it there too; another text draws the transparent look.
    Combo1_->addItems({QStringLiteral("Solid"), QStringLiteral("Transparent")});
    MakeCaption(b, "Label17", "Backcolor", x2, 1640, w, 240);
    Combo2_ = MakeControl<QComboBox>(b, "Combo2", x2, 1900, w, 300);
    Combo2_->addItems({QStringLiteral("White"), QStringLiteral("Black")});
    checks_ =
        new WavelengthChecks({"Check_e", "Check_r", "Check_c", "Check_f", "Check_g", "Check_h"}, b);
    checks_->setTitle(QStringLiteral("Wavelength Selection"));
    PlaceTwips(checks_, x, 2300, 2100, 2250);
    // The focus and the figures, a row each.
    auto* curv = MakeCaption(b, "Label24", " Field Curv.R.", x, 4650, w, 240);
    curv->setToolTip(QStringLiteral(
        "Enter the curvature radius of focal surfaces (zero for flat focal surface)"));
    Txtrcpf_ = MakeControl<QLineEdit>(b, "Txtrcpf", x2, 4630, w, 300);
    Txtrcpf_->setText(QStringLiteral("0"));
    auto* actual = MakeCaption(b, "Label25", "Actual B.F.L.", x, 5000, w, 240);
    actual->setToolTip(QStringLiteral("Actual Back focal length"));
    Txtbflattuale_ = MakeControl<QLineEdit>(b, "Txtbflattuale", x2, 4980, w, 300);
    MakeCaption(b, "Label26", "Refer.  B.F.L. ", x, 5350, w, 240);
    Lbl_bflrif_ = Value(b, "Lbl_bflrif", x2, 5350, w);
    MakeCaption(b, "Label4", "Grid  Side", x, 5700, w, 240);
    Label5_ = Value(b, "Label5", x2, 5700, w);
    MakeCaption(b, "Label6", "Airy disk size", x, 6050, w, 240);
    Label7_ = Value(b, "Label7", x2, 6050, w);
    Label13_ = MakeCaption(b, "Label13", "", x, 6400, 3400, 240);
    ProgressBar1_ = MakeControl<QProgressBar>(b, "ProgressBar1", x, 6750, 3400, 250);
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->setTextVisible(false);
    ProgressBar1_->hide(); // shown while an update runs

    connect(Command1_, &QPushButton::clicked, this, &Frmpsf::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &Frmpsf::Command2_Click);
    connect(Comboraggi_, &QComboBox::activated, this, [this](int pos) {
        if (auto d = DensityAtPosition(pos)) density_ = *d;
    });
    // The bars already have their start values here, so creating them triggers no drawing. From
    // now on a changed angle repaints from result_ and leaves the counts alone.
    for (QScrollBar* bar : bars)
        connect(bar, &QScrollBar::valueChanged, this, [this] { DrawSurface(); });
    // Redrawn at the picture's new size once something is counted.
    drawAgainAtEachSize(Picture1_, [this] {
        // Before the first successful update maxCount is not above zero, and the picture keeps its
        // plain background at a new size.
        if (result_.cells.maxCount > 0) DrawSurface();
    });

    // Load.
    FillRaysPerColour(Comboraggi_);
    Comboraggi_->setCurrentIndex(3);
    // QComboBox sends activated for a user's choice but not for setCurrentIndex, so the handler
    // above has not run and density_ must be set by hand. The result is dereferenced unchecked:
    // position 3 has to exist in the list of densities.
    density_ = *DensityAtPosition(3);
    ComboField_->setCurrentIndex(0);
    Combo1_->setCurrentIndex(0);
    // Index 1 is "Black", in step with the background given to the empty picture on the next line.
    Combo2_->setCurrentIndex(1);
    Picture1_->setBackColor(Qt::black);
    followReferenceFocus(sheet_.design(), Txtbflattuale_, ZeroFocus::Reference);
    showReferenceFocus(Lbl_bflrif_, {FocusText::Fixed, 3});
    fillReferenceFocus({FocusText::Label, 4});
}

// Refreshes what depends on the design, the file name and the wavelength boxes, since the design
// may have changed while another window was in use. The counts are not recomputed.
void Frmpsf::Form_Activate() {
    const Design& d = sheet_.design();
    Label13_->setText(Q(d.DesignFileName));
    checks_->showWavelengths(d);
}

void Frmpsf::showHelp() {
    MsgBox(kHelp, MsgButtons::Ok, QStringLiteral("Isometric PSF"), MsgIcon::Information);
}

void Frmpsf::Command1_Click() { RunGeometricPsf(); }

// The update runs only when focusing reports success; otherwise the picture and its figures stay
// as they are.
void Frmpsf::Command2_Click() {
    if (RunGeometricAutoFocus(sheet_.design(), checks_->flags(), Txtbflattuale_)) Command1_Click();
}

void Frmpsf::RunGeometricPsf() {
    // Ignores a click handled while an update is still going, so that two runs never fill scratch_
    // at once. The flag is cleared at the very end, after the message boxes too.
    if (computing_) return;
    computing_ = true;
    const Design& design = sheet_.design();
    GeometricPsfSettings s;
    s.gridDensity = density_;
    // A typed field text is no list entry: on axis.
    s.fullField =
        ComboField_->currentIndex() == 1 && ComboField_->currentText() == ComboField_->itemText(1);
    const FieldAngles angles = ReadFieldAngles(sheet_);
    s.fieldYDegrees = angles.y;
    s.fieldXDegrees = angles.x;
    // Zero, the box's starting text, means a flat focal surface.
    s.imageRadius = Val(Txtrcpf_->text().toStdString());
    s.imageDistance = Val(Txtbflattuale_->text().toStdString());
    s.wavelengths = checks_->flags();

    ProgressBar1_->setValue(0);
    ProgressBar1_->show();
    bool traced = false;
    // A failure is held here so that the progress bar is hidden and computing_ cleared on the way
    // out; otherwise the window would refuse later updates.
    try {
        // Writes to scratch_ and not result_, because a run that throws or finds all rays
        // vignetted must not disturb the counts on show.
        ComputeGeometricPsf(design, s, scratch_,
                            [this](int done) { ProgressBar1_->setValue(done); });
        traced = true;
    } catch (const std::exception&) {
    }
    ProgressBar1_->hide();
    if (!traced) {
        MsgBox(QStringLiteral("ERROR! "));
    } else if (scratch_.allVignetted) {
        // Nothing to count: the view and its figures keep what they showed.
        MsgBox(QStringLiteral("All rays are vignetted!"));
    } else {
        // Swapping avoids copying the counts and leaves the former result's buffers in scratch_
        // for the next run to reuse. It has to precede ShowCounts, which reads result_.
        std::swap(result_, scratch_);
        ShowCounts();
        // Reached even if the painting failed, because ShowCounts handles that exception itself.
        markUpToDate();
    }
    computing_ = false;
}

// Writes the figures before drawing, so they stand even when the drawing fails and the message
// appears.
void Frmpsf::ShowCounts() {
    Label5_->setText(Q(FixedText(result_.cells.side, kPsfSideDecimals)));
    Label7_->setText(Q(FixedText(sheet_.design().AiryDiameter, 4)));
    try {
        DrawSurface();
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Error ! "));
    }
}

void Frmpsf::DrawSurface() {
    Label8_->setText(QString::number(HScroll1_->value()));
    Label20_->setText(QString::number(HScroll2_->value()));
    Label21_->setText(QString::number(HScroll3_->value()));
    PsfViewLook look;
    // Whole degrees from the bars, in the order about x, y and z; the starting view is 25, 30,
    // -10.
    look.angles = {static_cast<double>(HScroll1_->value()), static_cast<double>(HScroll2_->value()),
                   static_cast<double>(HScroll3_->value())};
    look.whiteBackground = Combo2_->currentText() == QLatin1String("White");
    look.solid = Combo1_->currentText() == QLatin1String("Solid");
    PaintPsfView(*Picture1_, result_.cells, look);
}

} // namespace voran
