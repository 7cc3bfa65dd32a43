/*
 * Runs the window that plots and tabulates how much diffraction energy falls inside a growing
 * circle or square. The constructor rearranges the controls inherited from the wavefront window
 * and adds its own. An update collects the settings, computes a fresh result, installs it together
 * with its plot width and then draws from those two members. Resizing draws from the same members
 * without computing again, so result_ and plotWidth_ have to change as a pair. If drawing fails,
 * the previous pair is put back.
 */
#include "analysis/diffraction/gui/energy_window.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "analysis/diffraction/gui/diffraction_frame.h"
#include "analysis/gui/tick_labels.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/plot_labels.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Both the pointer read-out and the plain caption start with this text, so moving off the plot
// drops only the figures.
const QString kReadoutCaption = QStringLiteral("Diffraction Energy Plot ----  ");

const QString kHelp = QStringLiteral(
    "This window displays the diffraction encircled (radial) or ensquared energy distribution "
    "about the centroid \n"
    "of the point spread function (PSF) computed by a Fast Fourier Transform (FFT) based method. \n"
    "Size of FFT grid determines the total number of grid sample.\n"
    "Clicking the UPDATE button will performs the computation of the Energy at the current focus "
    "position(actual bfl).\n"
    "By Clicking the Autofocus button the Energy will be calculated at the best focus position "
    "which\n"
    "minimize the rms values of the wavefront.\n"
    "If the selection is Plot encircled energy then the energy distribution is plotted versus "
    "circle radius. \n"
    "If selection is Plot ensquared energy then the energy distribution is plotted versus a square "
    "side length.\n"
    "Both graphical and tabular output is displayed.\n"
    "Scale for plot determines the length of the abscissa axis for the plot.");

// The grid texts and the pupil's half-count N of each.
constexpr std::array<const char*, 5> kGridTexts = {"16x16", "32x32", "64x64", "128x128", "256x256"};
// The entries pair by index with kGridTexts, and each text is four times its half-count: "32x32"
// belongs to N = 8. A grid added to one array needs its partner at the same index in the other,
// and both array sizes raised.
constexpr std::array<int, 5> kHalfCounts = {4, 8, 16, 32, 64};

// Supplies the base constructor with everything it needs to know about this window. It is a free
// function because it runs while the base is being constructed, before the window's own members
// exist.
WavefrontFrame EnergyFrame() {
    WavefrontFrame f;
    f.frame = DiffractionFrame(DiffractionFrameRow::Energy);
    f.frame.helpTitle = QStringLiteral("Diffraction Energy");
    f.frame.helpText = kHelp;
    f.widthTwips = 11550;
    f.heightTwips = 7800;
    f.refBflCaption = QStringLiteral("Refer.  B.F.L. ");
    f.designLabel = "Label12";
    f.autoFocusName = "Cmdautofocus";
    f.autoFocusCaption = QStringLiteral("AutoFocus");
    return f;
}

// The mouse pointer shows the hourglass while a curve is summed and drawn.
struct BusyPointer {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // provides it on every way out of the scope, exceptions included, and copying is deleted
    // because a copy would restore a second time.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// Moves a control of the frame into `parent` at (left, top, width, height) twips.
void Move(QWidget* w, QWidget* parent, double l, double t, double width, double height) {
    // The parent is changed first because the position is relative to it. Qt hides a widget when
    // its parent changes, which is why show() follows.
    w->setParent(parent);
    PlaceTwips(w, l, t, width, height);
    w->show();
}

} // namespace

// The base class has made the shared controls by the time this body runs. They are renamed,
// recaptioned and moved here rather than created again, so the base's handling of focus and
// wavelengths goes on working with them.
FrmEEPDiff::FrmEEPDiff(LensDataSheet& sheet, QWidget* parent)
    : WavefrontWindow(sheet, QStringLiteral("FrmEEPDiff"),
                      QStringLiteral("Diffraction Energy  Plot (FFT method)"), EnergyFrame(),
                      parent) {
    QWidget* b = body();
    const Design& d = design();

    // The energy mode.
    auto* mode = MakeControl<QGroupBox>(b, QStringLiteral("Frame1"), 240, 120, 1850, 915);
    mode->setTitle(QStringLiteral("         Energy Plot"));
    Option1_ = MakeControl<QRadioButton>(mode, QStringLiteral("Option1"), 120, 300, 1575, 255);
    Option1_->setText(QStringLiteral("Encircled"));
    Option2_ = MakeControl<QRadioButton>(mode, QStringLiteral("Option2"), 120, 600, 1575, 255);
    Option2_->setText(QStringLiteral("Ensquared"));
    Option1_->setChecked(true);

    // The frame's wavelength options under this window's names.
    WavelengthOptions* wl = wavelengths();
    // Listed in the order of the wavelength slots, not of the numbers in the names. Slots count
    // from 1 and the arrays from 0, so slot 1 becomes "Option7" with "Label18" and slot 3 becomes
    // "Option3" with "Label16".
    const std::array<const char*, 6> options = {"Option7", "Option8", "Option3",
                                                "Option4", "Option5", "Option6"};
    const std::array<const char*, 6> labels = {"Label18", "Label17", "Label16",
                                               "Label15", "Label13", "Label14"};
    for (int k = 1; k <= 6; ++k) {
        wl->option(k)->setObjectName(QString::fromLatin1(options[std::size_t(k - 1)]));
        wl->label(k)->setObjectName(QString::fromLatin1(labels[std::size_t(k - 1)]));
    }
    wl->setObjectName(QStringLiteral("Frame2"));
    wl->setTitle(QStringLiteral("         WaveL. Sel."));
    PlaceTwips(wl, 240, 1080, 2000, 1770);

    auto* gridCaption = MakeCaption(b, QStringLiteral("Label11"), QStringLiteral("FFT Grid Size"),
                                    240, 2940, 1815, 240);
    gridCaption->setToolTip(QStringLiteral("Select the number of rays for each color"));
    ComboGrid_ = MakeControl<QComboBox>(b, QStringLiteral("ComboGrid"), 240, 3180, 1815, 315);
    // The combo box and the list of choices are filled in the same loop so that their rows
    // correspond. Each choice carries twice the half-count: "32x32" is paired with 2 * 8 = 16.
    std::vector<PupilGridChoice> grids;
    for (std::size_t k = 0; k < kGridTexts.size(); ++k) {
        ComboGrid_->addItem(QString::fromLatin1(kGridTexts[k]));
        grids.push_back({kGridTexts[k], 2 * kHalfCounts[k]});
    }
    setGridChoices(std::move(grids));
    // Row 1 is "32x32", the grid used until the user picks another.
    ComboGrid_->setCurrentIndex(1);
    MakeCaption(b, QStringLiteral("Label3"), QStringLiteral("Field Angle"), 240, 3600, 1785, 240);
    ComboField_ = MakeControl<QComboBox>(b, QStringLiteral("ComboField"), 240, 3840, 1815, 315);
    ComboField_->addItems({QStringLiteral("On-axis"), QStringLiteral("Full-Field")});
    ComboField_->setCurrentIndex(0);

    // Focus and scale. Each caption ends where its box begins.
    auto* focus = MakeControl<QGroupBox>(b, QStringLiteral("Frame3"), 240, 4200, 1815, 2655);
    refBflCaption()->setObjectName(QStringLiteral("Label10"));
    Move(refBflCaption(), focus, 120, 120, 1600, 240);
    referenceBflLabel()->setObjectName(QStringLiteral("Lbl_bflrif"));
    Move(referenceBflLabel(), focus, 120, 360, 1395, 255);
    actualBflCaption()->setObjectName(QStringLiteral("Label9"));
    actualBflCaption()->setText(QStringLiteral("Actual  B.F.L."));
    actualBflCaption()->setToolTip(QStringLiteral("Actual Back focal length"));
    Move(actualBflCaption(), focus, 120, 720, 1600, 240);
    actualBflBox()->setObjectName(QStringLiteral("Txtbflattuale"));
    Move(actualBflBox(), focus, 120, 960, 1455, 285);
    curvRadiusCaption()->setObjectName(QStringLiteral("Label4"));
    curvRadiusCaption()->setText(QStringLiteral(" Field  Curv. Radius"));
    curvRadiusCaption()->setToolTip(QStringLiteral(
        "Enter the curvature radius of focal surfaces (zero for flat focal surface)"));
    Move(curvRadiusCaption(), focus, 120, 1320, 1600, 240);
    curvRadiusBox()->setObjectName(QStringLiteral("Txtrcpf"));
    Move(curvRadiusBox(), focus, 120, 1560, 1455, 285);
    MakeCaption(focus, QStringLiteral("Label19"), QStringLiteral("Scale for Plot"), 120, 1920, 1600,
                240);
    TxtScale_ = MakeControl<QLineEdit>(focus, QStringLiteral("TxtScale"), 120, 2160, 1455, 285);
    // A scale of 0 asks for the default width that comes with the computed result, so the first
    // plot needs no typed value.
    TxtScale_->setText(QStringLiteral("0"));
    selectAllOnFocus(TxtScale_);

    // Commands, the name of the design and the cause of a failure.
    Command1_ = MakeControl<QPushButton>(b, QStringLiteral("Command1"), 6060, 720, 1695, 375);
    Command1_->setText(QStringLiteral("Update "));
    connect(Command1_, &QPushButton::clicked, this, &FrmEEPDiff::Command1_Click);
    PlaceTwips(autoFocusButton(), 7905, 720, 1335, 375);
    PlaceTwips(designNameLabel(), 2640, 105, 8655, 255);
    PlaceTwips(statusLine(), 2520, 420, 3420, 720);

    // The plot with its scales, and the table.
    MakeCaption(b, QStringLiteral("Label1"), QStringLiteral(" %   ENERGY"), 2520, 1200, 1410, 255);
    Picture3_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture3"), 2520, 1500, 480, 4920);
    Picture2_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture2"), 3000, 1500, 6435, 4900);
    Picture4_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture4"), 3000, 6400, 6435, 375);
    for (DrawingSurface* p : {Picture2_, Picture3_, Picture4_})
        p->setBackColor(Qt::white);
    Label2_ = MakeCaption(b, QStringLiteral("Label2"), QStringLiteral("RADIUS  [mm]"), 7200, 6840,
                          2235, 255);
    ProgressBar1_ =
        MakeControl<QProgressBar>(b, QStringLiteral("ProgressBar1"), 3000, 6960, 3135, 135);
    // The range matches the percentages that the progress callback in RunEnergy passes on
    // unchanged.
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->setValue(0);
    ProgressBar1_->setTextVisible(false);
    ProgressBar1_->hide();
    Label7_ = MakeCaption(b, QStringLiteral("Label7"), QStringLiteral("% Energy - Radius"), 9480,
                          1500, 1900, 315);
    Text1_ = MakeControl<QPlainTextEdit>(b, QStringLiteral("Text1"), 9480, 1920, 1935, 4455);
    Text1_->setReadOnly(true);
    Text1_->setLineWrapMode(QPlainTextEdit::NoWrap);

    // The pointer read-out over the plot, and the plain caption over the rest.
    connect(Picture2_, &DrawingSurface::MouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                Picture2_MouseMove(x, y);
            });
    // Without mouse tracking Qt reports moves only while a button is held. The filter is needed
    // because the moves arrive at the body widget, not at this window.
    b->setMouseTracking(true);
    b->installEventFilter(this);

    // Load: the focus at the reference, the design's name.
    followReferenceFocus(d, actualBflBox(), ZeroFocus::Vertex);
    // The label and the box are given the same format, three fixed decimals, so that the reference
    // and the actual focus can be compared digit by digit.
    showReferenceFocus(referenceBflLabel(), {FocusText::Fixed, 3});
    fillReferenceFocus({FocusText::Fixed, 3});
    curvRadiusBox()->setText(QStringLiteral("0"));
    designNameLabel()->setText(Q(sheet.Lblnome.text()));
}

void FrmEEPDiff::Command1_Click() { RunEnergy(); }

void FrmEEPDiff::Cmdautofocus_Click() { AutoFocus_Click(); }

// The wavelengths follow the design; the typed focus stays as it is, and
// the reference and the name are refreshed so that they never show a design
// that has since changed.
void FrmEEPDiff::Form_Activate() {
    const Design& d = design();
    wavelengths()->showWavelengths(d);
    designNameLabel()->setText(Q(sheet().Lblnome.text()));
}

void FrmEEPDiff::Form_Resize() {
    // There is nothing to draw before the first successful update. Afterwards the stored curve is
    // drawn again at the new size, with no new computation.
    if (!result_) return;
    try {
        DrawEnergy();
    } catch (const std::exception&) {
        // told when the update ran
    }
}

bool FrmEEPDiff::eventFilter(QObject* watched, QEvent* e) {
    // The move is only observed here. The event still goes to the base class, whose answer decides
    // whether it is consumed.
    if (watched == body() && e->type() == QEvent::MouseMove) Form_MouseMove();
    return WavefrontWindow::eventFilter(watched, e);
}

DiffractionEnergySettings FrmEEPDiff::settings() const {
    DiffractionEnergySettings s;
    const int grid = ComboGrid_->currentIndex();
    // A combo box without a selection reports index -1. The range check then leaves halfCount at
    // the default of the settings type instead of reading outside the array.
    if (grid >= 0 && grid < static_cast<int>(kHalfCounts.size()))
        s.psf.halfCount = kHalfCounts[static_cast<std::size_t>(grid)];
    s.shape = Option1_->isChecked() ? EnergyShape::Encircled : EnergyShape::Ensquared;
    s.psf.slot = slot();
    s.psf.imageDistance = actualBfl();
    s.psf.imageRadius = curvRadius();
    // Row 0 is on axis and needs no angles. For the full field they are read from the sheet at
    // each update, so an edit made there since the last plot is taken into account.
    if (ComboField_->currentIndex() != 0) {
        const FieldAngles a = ReadFieldAngles(sheet());
        s.psf.fullField = true;
        s.psf.fieldYDegrees = a.y;
        s.psf.fieldXDegrees = a.x;
    }
    return s;
}

void FrmEEPDiff::RunEnergy() {
    // Everything is computed before anything is cleared, so a failure leaves
    // the curve, its scales and its table as they were.
    std::optional<DiffractionEnergyResult> fresh;
    double width = 0;
    ProgressBar1_->setValue(0);
    ProgressBar1_->show();
    try {
        DiffractionEnergySettings s = settings();
        // The computation runs inside this click handler, so the event loop cannot repaint the bar
        // meanwhile. repaint() draws it at once, where update() would wait until the handler had
        // returned.
        s.psf.progress = [this](int percent) {
            ProgressBar1_->setValue(percent);
            ProgressBar1_->repaint();
        };
        // Read before the computation but judged after it, because the fallback width is part of
        // the result. A typed 0.05 is used as it stands, while 0, a negative number or an infinite
        // one gives way to defaultWidth.
        const double typed = Val(TxtScale_->text().toStdString());
        {
            // The inner block ends the hourglass as soon as the computation does. If it throws,
            // the pointer is restored during unwinding, before the handler below reports the
            // failure.
            BusyPointer busy;
            fresh = ComputeDiffractionEnergy(design(), s, scratch_);
        }
        // Nothing, 0 or a width that cannot be drawn takes the default.
        width = std::isfinite(typed) && typed > 0 ? typed : fresh->defaultWidth;
    } catch (const std::exception& e) {
        showNotComputed(QStringLiteral("Energy"), e, {ProgressBar1_}, FailureBox::Error);
        return;
    }
    ProgressBar1_->hide();
    clearStatus();
    // The drawing code reads the members, so the new result has to be installed before it is
    // drawn. The old result and its width are kept in locals until the drawing has succeeded.
    std::optional<DiffractionEnergyResult> kept = std::exchange(result_, std::move(fresh));
    const double keptWidth = std::exchange(plotWidth_, width);
    showGridUsed(result_->chosenRows, result_->formedRows);
    BusyPointer busy;
    // A typed width that cannot be drawn (its fifths or its pixels beyond a
    // double) fails like the computation: the curve shown before it is
    // drawn again, with the scale it had.
    try {
        DrawEnergy();
    } catch (const std::exception& e) {
        // Result and width go back together, since the old curve drawn at the new width would fail
        // again or show a wrong scale.
        result_ = std::move(kept);
        plotWidth_ = keptWidth;
        // With an earlier curve, Form_Resize draws it again and swallows any further exception, so
        // the first error is the one reported. If this was the first update there is no such
        // curve, and the three surfaces are wiped of whatever was partly drawn.
        if (result_) {
            Form_Resize();
        } else {
            for (DrawingSurface* p : {Picture3_, Picture4_, Picture2_}) {
                p->Cls();
                p->Refresh();
            }
        }
        showNotComputed(QStringLiteral("Energy"), e, {}, FailureBox::Error);
        return;
    }
    // Reached only after a complete drawing. The title stays until the pointer next moves over the
    // window, when the read-out or the plain caption replaces it.
    setWindowTitle(QStringLiteral("Diffraction  Energy  Plot (FFT method)"));
}

void FrmEEPDiff::DrawEnergy() {
    try {
        DrawEnergyPictures();
    } catch (const std::exception&) {
        // The surfaces are refreshed so that the screen shows what was drawn up to the failure.
        // The bare throw then passes the original exception on to the caller, which decides
        // whether to report it.
        for (DrawingSurface* p : {Picture3_, Picture4_, Picture2_})
            p->Refresh();
        throw;
    }
}

void FrmEEPDiff::DrawEnergyPictures() {
    // Requires a stored result, as the optional is dereferenced unchecked. RunEnergy sets it
    // before drawing and Form_Resize returns early without one.
    const DiffractionEnergyResult& r = *result_;
    const double s = plotWidth_;
    const bool square = r.shape == EnergyShape::Ensquared;
    Label2_->setText(square ? QStringLiteral("SIDE OF SQUARE  [mm]")
                            : QStringLiteral("RADIUS  [mm]"));
    Label7_->setText(square ? QStringLiteral("% Energy - Side")
                            : QStringLiteral("% Energy - Radius"));

    // The percentage scale, a mark and a number every 10 %.
    DrawingSurface& left = *Picture3_;
    left.Cls();
    // The arguments are left, top, right and bottom, so 100 lies at the top and percentages grow
    // upwards. Step i = 3 puts its mark at height 30, with the number to the left of it.
    left.Scale(0, 100, 100, 0);
    left.setForeColor(Qt::black);
    for (int i = 0; i <= 10; ++i) {
        left.Line(70, 10 * i, 100, 10 * i);
        PrintAligned(left, 70, 10 * i, QString::number(10 * i), Qt::AlignRight | Qt::AlignVCenter);
    }
    left.Refresh();

    // The abscissa, a mark and a value every fifth of the width.
    DrawingSurface& under = *Picture4_;
    under.Cls();
    under.Scale(0, 100, s, 0);
    under.setForeColor(Qt::black);
    for (int i = 0; i <= 5; ++i) {
        // For a width of 0.05 mm the marks fall at 0, 0.01, 0.02, 0.03, 0.04 and 0.05. The surface
        // is scaled from 0 to s like the plot above it, so each mark stands under the radius or
        // side it names.
        const double x = i * s / 5;
        under.Line(x, 70, x, 100);
        PrintAligned(under, x, 70, TickLabelText(under, x, 4, s / 5),
                     Qt::AlignHCenter | Qt::AlignTop, 1);
    }
    under.Refresh();

    // The curve from the origin through every step, closed at the full share.
    DrawingSurface& plot = *Picture2_;
    plot.Cls();
    plot.Scale(0, 100, s, 0);
    const QColor blue(0, 0, 255);
    // LineTo draws from the current point, so that point is set to the origin first. Otherwise the
    // first segment would start wherever the point had been left.
    plot.setCurrentX(0);
    plot.setCurrentY(0);
    for (std::size_t k = 0; k < r.energy.size(); ++k)
        plot.LineTo(r.abscissa[k], 100 * r.energy[k], blue);
    plot.LineTo(s, 100, blue);
    plot.Refresh();

    // The table: every step but the last.
    rows_.clear();
    // Written as k + 1 < size because the size is unsigned: size - 1 would wrap round to a huge
    // number for an empty curve. With no steps or just one, the table stays empty.
    for (std::size_t k = 0; k + 1 < r.energy.size(); ++k)
        rows_ << QStringLiteral("  ") + Q(FixedText(100 * r.energy[k], 1)) +
                     QStringLiteral("       ") + Q(FixedText(r.abscissa[k], 4));
    // The text box is filled from rows_, so tableRows() returns the same lines the user sees.
    Text1_->setPlainText(rows_.join(QLatin1Char('\n')));
}

void FrmEEPDiff::Picture2_MouseMove(double x, double y) {
    // The coordinates come in the plot's own scale, so y is already a percentage and x a length in
    // mm, and neither needs converting.
    setWindowTitle(kReadoutCaption + QStringLiteral(" Energy % : ") + Q(FixedText(y, 1)) +
                   QStringLiteral("    Radius : ") + Q(FixedText(x, 4)));
}

void FrmEEPDiff::Form_MouseMove() { setWindowTitle(kReadoutCaption); }

} // namespace voran
