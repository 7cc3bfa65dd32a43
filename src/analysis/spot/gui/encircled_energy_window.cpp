/*
 * Lays out a window that plots which share of the passed rays lands within growing distances of a
 * reference point, and runs the computation behind it. A run collects its settings from the
 * controls, computes into scratch_ and swaps that with result_ only when a ray passed, so a failed
 * or empty run leaves the last good plot standing. Drawing reads result_, plotted_ and a design
 * handed to it, not the settings controls, which lets a resize repeat the last plot after the
 * settings have changed. These must therefore be stored before drawing starts.
 */
#include "analysis/spot/gui/encircled_energy_window.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "analysis/gui/tick_labels.h"
#include "common/number_text.h"
#include "help/gui/data_entry_guide.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/plot_labels.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The table picture is laid out in twips over its designed size.
constexpr double kTableWidth = 1950, kTableHeight = 4400;

} // namespace

// The sheet is kept by reference, so it must outlive the window.
Frmeep::Frmeep(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("Frmeep"),
                     QStringLiteral("Geometrical Encircled Energy Plot  (2D Energy Distribution)"),
                     parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(11776, 7800);
    // The action must already exist under this object name: findChild gives null for an unknown
    // name, and the result is used at once.
    findChild<QAction*>(QStringLiteral("SaveImage"))->setText(QStringLiteral("&Save as bmp"));

    // The plot, with the share axis's title and marks at its left.
    Label12_ = MakeCaption(b, "Label12", "", 1700, 60, 5500, 280);
    MakeCaption(b, "Label1", " %  ENERGY", 60, 60, 1500, 280);
    Picture2_ = MakeControl<DrawingSurface>(b, "Picture2", 600, 400, 6600, 5600);
    // Share 100, 50 and 0 stand 280, 2730 and 5180 twips down the picture.
    MakeCaption(b, "Label6", "100", 60, 540, 500, 280);
    // Each mark is centred on its caption's 280 twips: share 50 stands at 400 + 2730 = 3130 on the
    // body, and half a caption above that is 2990.
    MakeCaption(b, "Label5", " 50", 60, 2990, 500, 280);
    MakeCaption(b, "Label8", " 0", 60, 5440, 500, 280);
    Label2_ = MakeCaption(b, "Label2", "", 2400, 6050, 3000, 280);
    Label2_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ProgressBar1_ = MakeControl<QProgressBar>(b, "ProgressBar1", 600, 6450, 6600, 250);
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->setTextVisible(false);

    // The table and the wavelengths under it.
    MakeCaption(b, "Label7", "Radius---% Energy", 7300, 60, 1950, 280);
    Picture1_ = MakeControl<DrawingSurface>(b, "Picture1", 7300, 400, kTableWidth, kTableHeight);
    checks_ =
        new WavelengthChecks({"Check_e", "Check_r", "Check_c", "Check_f", "Check_g", "Check_h"}, b);
    PlaceTwips(checks_, 7300, 4950, 1950, 2250);

    // Settings at the right.
    const double x = 9400, w = 2300;
    Command1_ = MakeControl<QPushButton>(b, "Command1", x, 60, w, 450);
    Command1_->setText(QStringLiteral("Update   E.E.P."));
    Command2_ = MakeControl<QPushButton>(b, "Command2", x, 560, w, 380);
    Command2_->setText(QStringLiteral("AutoFocus"));
    auto* rays = MakeCaption(b, "Label11", "Number of rays", x, 1000, w, 240);
    rays->setToolTip(QStringLiteral("Select the number of rays for each color"));
    Comboraggi_ = MakeControl<QComboBox>(b, "Comboraggi", x, 1260, 1500, 300);
    MakeCaption(b, "Label3", "Field Angle", x, 1620, w, 240);
    ComboField_ = MakeControl<QComboBox>(b, "ComboField", x, 1880, 1500, 300);
    // The order matters, since RunEncircledEnergy takes position 1 as the full field.
    ComboField_->addItems({QStringLiteral("On-axis"), QStringLiteral("Full-Field")});
    auto* curv = MakeCaption(b, "Label4", " Field  Curv. Radius", x, 2240, w, 240);
    curv->setToolTip(QStringLiteral(
        "Enter the curvature radius of focal surfaces (zero for flat focal surface)"));
    Txtrcpf_ = MakeControl<QLineEdit>(b, "Txtrcpf", x, 2500, 1500, 300);
    auto* actual = MakeCaption(b, "Label9", "Actual  B.F.L.", x, 2860, w, 240);
    actual->setToolTip(QStringLiteral("Actual Back focal length"));
    Txtbflattuale_ = MakeControl<QLineEdit>(b, "Txtbflattuale", x, 3120, 1500, 300);
    MakeCaption(b, "Label10", "Refer.  B.F.L. ", x, 3480, w, 240);
    Lbl_bflrif_ = MakeCaption(b, "Lbl_bflrif", "", x, 3740, 1500, 240);
    auto* reference = MakeControl<QGroupBox>(b, "Frame1", x, 4150, w, 1000);
    reference->setTitle(QStringLiteral("Reference Point"));
    // Both buttons are children of the group box, so their positions count from its corner, and Qt
    // keeps radio buttons under one parent exclusive.
    Option1_ = MakeControl<QRadioButton>(reference, "Option1", 120, 300, 2000, 280);
    Option1_->setText(QStringLiteral("CHIEF RAY"));
    Option2_ = MakeControl<QRadioButton>(reference, "Option2", 120, 620, 2000, 280);
    Option2_->setText(QStringLiteral("CENTROID"));
    Option1_->setChecked(true);

    connect(Command1_, &QPushButton::clicked, this, &Frmeep::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &Frmeep::Command2_Click);
    // Drawn again at the pictures' new size once there is a plot.
    for (DrawingSurface* picture : {Picture1_, Picture2_})
        drawAgainAtEachSize(picture, [this] {
            if (result_.computed) PlotEncircledEnergy(keptDesign());
        });

    // Load.
    FillRaysPerColour(Comboraggi_);
    Comboraggi_->setCurrentIndex(3);
    ComboField_->setCurrentIndex(0);
    const Design& d = sheet_.design();
    followReferenceFocus(d, Txtbflattuale_, ZeroFocus::Reference);
    showReferenceFocus(Lbl_bflrif_, {FocusText::Label, 3});
    fillReferenceFocus({FocusText::Label, 3});
    Label12_->setText(Q(sheet_.Lblnome.text()));
}

void Frmeep::showHelp() {
    Frmguidaeep page(this);
    page.exec();
}

void Frmeep::Form_Activate() {
    const Design& d = sheet_.design();
    checks_->showWavelengths(d);
}

void Frmeep::Command1_Click() { RunEncircledEnergy(); }

void Frmeep::Command2_Click() {
    // The focus search is handed the same box that the run reads its image distance from. When it
    // reports false the plot is left alone.
    if (RunGeometricAutoFocus(sheet_.design(), checks_->flags(), Txtbflattuale_)) Command1_Click();
}

void Frmeep::RunEncircledEnergy() {
    // A call that arrives during a run is dropped, because both would compute into scratch_.
    if (computing_) return;
    computing_ = true;
    EncircledEnergySettings s;
    // With no valid list position the density keeps the default of the settings struct.
    if (auto density = DensityAtPosition(Comboraggi_->currentIndex())) s.gridDensity = *density;
    s.fullField = ComboField_->currentIndex() == 1;
    const FieldAngles angles = ReadFieldAngles(sheet_);
    s.fieldYDegrees = angles.y;
    s.fieldXDegrees = angles.x;
    s.imageRadius = Val(Txtrcpf_->text().toStdString());
    s.imageDistance = Val(Txtbflattuale_->text().toStdString());
    s.wavelengths = checks_->flags();
    s.reference = Option1_->isChecked() ? EnergyReference::ChiefRay : EnergyReference::Centroid;
    try {
        ComputeEncircledEnergy(sheet_.design(), s, scratch_,
                               [this](int done) { ProgressBar1_->setValue(done); });
        // No passed ray: the plot, the table and the caption keep what they showed.
        if (scratch_.computed) {
            // Swapping rather than copying also passes the older result's landing buffer to
            // scratch_ for the next run.
            std::swap(result_, scratch_);
            // The reference is stored with the result, because the radio buttons may be changed
            // before the plot is drawn again at another size.
            plotted_ = s.reference;
            // A later resize draws from this kept design, so edits made to the sheet in the
            // meantime do not mix with the old curve.
            keepDesign(sheet_.design());
            PlotEncircledEnergy(sheet_.design());
            markUpToDate();
        }
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("ERROR! "));
    }
    // Reached after a caught failure too, so the next click can run again.
    computing_ = false;
}

// Draws result_ on both pictures. The callers make sure that result_ is a computed one, since its
// rMax and passed count are divisors here.
void Frmeep::PlotEncircledEnergy(const Design& d) {
    const EncircledEnergyResult& r = result_;
    DrawingSurface& p = *Picture2_;
    DrawingSurface& t = *Picture1_;
    p.Cls();
    t.Cls();
    Label2_->setText(plotted_ == EnergyReference::ChiefRay
                         ? QStringLiteral("Distance from Chief Ray")
                         : QStringLiteral("Distance from Centroid"));

    // The frame, with a dark red mark every tenth of the radius and of the share.
    p.Scale(90, 420, 510, 20);
    // Inside the frame x goes from 100 to 500 for radius 0 to rMax, and y from 50 to 400 for share
    // 0 to 100 %. The scale gives 420 as the top and 20 as the bottom, so y grows upward.
    p.setForeColor(Qt::black);
    p.Line(100, 50, 500, 50);
    p.Line(100, 50, 100, 400);
    p.Line(500, 50, 500, 400);
    p.Line(100, 400, 500, 400);
    p.setDrawWidth(3);
    const QColor darkRed(128, 0, 0);
    for (int k = 0; k <= 10; ++k) {
        p.PSet(500, 50 + 35 * k, darkRed);
        p.PSet(100, 50 + 35 * k, darkRed);
        p.PSet(100 + 40 * k, 50, darkRed);
    }
    p.setDrawWidth(1);

    // The curve from (0, 0) through the 20 radii, and the table beside it.
    t.Scale(0, 0, kTableWidth, kTableHeight);
    // Each drawing fills the list anew; without this a resize would append the same rows again.
    rows_.clear();
    double px = 100, py = 50;
    for (std::size_t k = 0; k < r.radii.size(); ++k) {
        const double x = r.radii[k] / r.rMax * 400 + 100;
        // The cast keeps the fraction of the division. With 300 of 400 passed rays inside the
        // radius, y is 0.75 * 350 + 50 = 312.5.
        const double y = static_cast<double>(r.counts[k]) / r.passed * 350 + 50;
        p.Line(px, py, x, y, QColor(0, 0, 255));
        px = x, py = y;
        const QString radius = Q(FixedText(r.radii[k], kEncircledEnergyDecimals)),
                      share = Q(FixedText(r.shares[k], 1));
        // Rows are 200 twips apart, so the twentieth starts at 150 + 200 * 19 = 3950, inside the
        // table's 4400.
        const double rowTop = 150 + 200 * static_cast<double>(k);
        t.setCurrentX(100);
        t.setCurrentY(rowTop);
        t.Print(radius);
        t.setCurrentX(1000);
        t.setCurrentY(rowTop);
        t.Print(share);
        rows_.push_back(radius + QLatin1Char(' ') + share);
    }
    setWindowTitle(QStringLiteral("Encircled Energy Plot"));

    // The radius axis's values under their marks, and the Airy radius
    // wherever it falls, its name over the frame where the mark is seen.
    PrintAligned(p, 300, 50, TickLabelText(p, r.rMax / 2, kEncircledEnergyDecimals, 200),
                 Qt::AlignHCenter | Qt::AlignTop);
    PrintAligned(p, 500, 50, TickLabelText(p, r.rMax, kEncircledEnergyDecimals, 200),
                 Qt::AlignHCenter | Qt::AlignTop);
    // Same mapping as the curve: an Airy radius of half rMax stands at 300, and one larger than
    // rMax falls right of the frame, past 500.
    const double xA = d.AiryRadius / r.rMax * 400 + 100;
    p.Line(xA, 50, xA, 400, QColor(255, 0, 0));
    PrintMarkLabel(p, xA, 400, QStringLiteral("Airy radius"), Qt::AlignHCenter | Qt::AlignBottom,
                   1);
    p.Refresh();
    t.Refresh();
}

} // namespace voran
