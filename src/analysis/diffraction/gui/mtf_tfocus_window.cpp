/*
 * Computes the diffraction MTF at three image planes, spaced by a typed defocus step, and draws
 * them as one through-focus picture. The constructor arranges the controls that WavefrontWindow
 * supplies and adds the defocus box, the plot button, the progress bar and the picture. A plot
 * request reads those controls, computes into a local array and moves it to result_ only on
 * success. DrawPlot works from result_ and plottedStep_ alone, so a resize redraws the last plot
 * without computing, whatever has been typed since.
 */
#include "analysis/diffraction/gui/mtf_tfocus_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "analysis/diffraction/gui/mtf_plot.h"
#include "analysis/diffraction/gui/through_focus_frame.h"
#include "common/number_text.h"
#include "model/field_axes.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The field angle the plot takes, the X angle with the Y one: a typed angle
// as it stands where the other is 0, else to the seven digits a typed pair
// carries.
QString PlottedFieldText(FieldAngles a) {
    // The Y angle goes first in this call, as it does in MtfFieldPoints below; the two are plain
    // doubles, so the compiler would not notice a swap.
    const double angle = FieldAngleDegrees(a.y, a.x);
    // With X = 0 and Y = 14 the double is written out as it stands. With both angles set, the
    // combined value is narrowed to float first, which drops the trailing digits a computed double
    // would show.
    return Q(a.x == 0 || a.y == 0 ? PlainDouble(angle) : PlainSingle(static_cast<float>(angle)));
}

// A free function because its result is an argument of the base class constructor, which runs
// before the members of FrmMTFtfocus exist.
WavefrontFrame TfocusFrame() {
    WavefrontFrame f;
    f.frame.menu = {{"Exit", "Exit", FrameCommand::Exit},
                    {"Print", "Print", FrameCommand::Print},
                    {"SaveImage", "&Save as bmp file", FrameCommand::Save},
                    {"Help", "Help", FrameCommand::Help}};
    f.frame.windowList = {"Windows", "Windows"};
    f.frame.help = FrameHelp::MessageBox;
    f.frame.helpTitle = QStringLiteral("Diffraction through/focus MTF");
    f.frame.helpText = QStringLiteral(
        "This analisys computes the Diffration Modulation Transfer Function for  several focus "
        "positions  \n"
        "(focus + defocus,focus,focus minus defocus) by means of the Fast Fourier Transform "
        "method (FFT).\n"
        "Sampling is the size of the grid used to sample the OPD in the pupil. (Default is "
        "64x64)\n"
        "Of course diffraction calculations are more accurate as the sampling increases  \n"
        "and the peak-to-valley OPD decreases,but the calculation times increase.  \n"
        "If the peak-to-valley OPD in the pupil is too great, then the wavefront sampling is too "
        "coarse.\n"
        "When the OPD in waves is large(systems not too close to diffraction limit) \n"
        "it is better to switch to geometric MTF instead of diffraction MTF. \n"
        "For these highly aberrated systems, the geometric MTF is very accurate.");
    // The client controls have to fit these twips: the picture placed by the constructor ends at
    // 3480 + 7935 = 11415 across and 360 + 6240 = 6600 down.
    f.widthTwips = 11600;
    f.heightTwips = 7150;
    f.refBflCaption = QStringLiteral("Reference BFL");
    f.designLabel = "Label4";
    f.autoFocusName = "Cmdautofocus";
    f.autoFocusCaption = QStringLiteral("Auto-Focus (Min. on-axis RMS)");
    return f;
}

// Entry k belongs to button k of grid_, so the order must follow the captions given to
// makeGridOptions. The button captioned "256x256 ", the last one, sets halfCount to 64.
constexpr int kHalfCount[4] = {8, 16, 32, 64};

} // namespace

FrmMTFtfocus::FrmMTFtfocus(LensDataSheet& sheet, QWidget* parent)
    : WavefrontWindow(sheet, QStringLiteral("FrmMTFtfocus"),
                      QStringLiteral("Diffraction Through/Focus  MTF"), TfocusFrame(), parent) {
    QWidget* b = body();
    const Design& d = design();

    PlaceTwips(designNameLabel(), 3480, 40, 7935, 255);
    SetBackColour(designNameLabel(), RgbFromColor(QColor(192, 192, 192)));
    Picture1_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), 3480, 360, 7935, 6240);
    Picture1_->setBackColor(Qt::white);

    PlaceTwips(wavelengths(), 100, 345, 2000, 1770);
    grid_ =
        makeGridOptions(QStringLiteral("Sampling"), {"32x32 ", "64x64  ", "128x128 ", "256x256 "},
                        2140, 345, 1300, 1755, 1);
    setGridChoices(DiffractionMtfGridChoices());

    auto* side = MakeControl<QGroupBox>(b, QStringLiteral("Frame3"), 100, 2280, 3225, 2055);
    // Moves a control of the base class into the group box. The new parent is set before the
    // place, since Qt positions a child relative to its parent and the coordinates passed here
    // count from the box's corner.
    const auto into = [side](QWidget* w, const char* name, double l, double t, double width,
                             double h) {
        w->setParent(side);
        w->setObjectName(QString::fromLatin1(name));
        PlaceTwips(w, l, t, width, h);
    };
    MakeCaption(side, QStringLiteral("Label7"), QStringLiteral("Field"), 100, 240, 1560, 255);
    Label8_ = MakeCaption(side, QStringLiteral("Label8"), QString(), 1700, 240, 1400, 255);
    refBflCaption()->setText(QStringLiteral("Reference BFL"));
    actualBflCaption()->setText(QStringLiteral("Actual  B.F.L."));
    curvRadiusCaption()->setText(QStringLiteral("Field  Curv. Radius"));
    into(refBflCaption(), "Label2", 100, 600, 1560, 255);
    into(referenceBflLabel(), "Label3", 1700, 580, 1400, 285);
    into(actualBflCaption(), "Label1", 100, 960, 1560, 255);
    into(actualBflBox(), "Text1", 1700, 940, 1400, 300);
    into(curvRadiusCaption(), "Label25", 100, 1320, 1560, 255);
    into(curvRadiusBox(), "Text2", 1700, 1300, 1400, 300);
    MakeCaption(side, QStringLiteral("Label5"), QStringLiteral("Defocus"), 100, 1680, 1560, 255);
    Text3_ = MakeControl<QLineEdit>(side, QStringLiteral("Text3"), 1700, 1660, 1400, 300);
    // The starting step puts the outer planes 0.1 before and behind the typed image distance.
    Text3_->setText(QStringLiteral("0.1"));

    Command1_ = MakeMtfPlotButton(b, QStringLiteral("MTF Plot  "), 240, 4755, 2565, 435);
    connect(Command1_, &QPushButton::clicked, this, &FrmMTFtfocus::Command1_Click);
    PlaceTwips(autoFocusButton(), 240, 5340, 2565, 450);
    ProgressBar1_ =
        MakeControl<QProgressBar>(b, QStringLiteral("ProgressBar1"), 120, 6360, 3135, 135);
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->setTextVisible(false);
    ProgressBar1_->hide();
    // Down over the progress bar's place, which shows only while a plot is
    // computed: room for a reason of three lines.
    PlaceTwips(statusLine(), 120, 5850, 3135, 700);

    followReferenceFocus(d, actualBflBox(), ZeroFocus::Vertex);
    showReferenceFocus(referenceBflLabel(), {FocusText::Fixed, 3});
    fillReferenceFocus({FocusText::Fixed, 4});
    curvRadiusBox()->setText(QStringLiteral("0"));
}

void FrmMTFtfocus::Cmdautofocus_Click() { AutoFocus_Click(); }

// The typed image distance stays as typed; the labels follow the design.
void FrmMTFtfocus::Form_Activate() {
    const Design& d = design();
    designNameLabel()->setText(Q(d.DesignFileName));
    // An object distance of exactly 0 selects the field angle; with any other distance the label
    // shows the object height instead.
    Label8_->setText(d.ObjectDistance == 0 ? PlottedFieldText(ReadFieldAngles(sheet()))
                                           : Q(PlainDouble(d.ObjectHeight)));
    wavelengths()->showWavelengths(d);
}

// Reads the inputs inside the same try as the computation, so an exception from either ends in the
// same message, with result_, plottedStep_ and the picture still those of the previous plot.
void FrmMTFtfocus::Command1_Click() {
    // All three positions are computed before anything is drawn, each from
    // the paraxial exit pupil, so a step of 0 gives three equal curves and
    // a failure leaves the picture as it was.
    std::array<DiffractionMtfResult, 3> fresh;
    showStatus(QString()); // the progress shows where the status line is
    ProgressBar1_->setValue(0);
    ProgressBar1_->show();
    // Declared outside the try because it is stored in plottedStep_ after the computation has
    // succeeded.
    double step = 0;
    try {
        const Design& d = design();
        DiffractionMtfSettings base;
        // If no button is checked, halfCount keeps the default of DiffractionMtfSettings.
        for (std::size_t k = 0; k < 4; ++k)
            if (grid_[k]->isChecked()) base.halfCount = kHalfCount[k];
        base.slot = slot();
        base.imageRadius = curvRadius();
        const FieldAngles a = ReadFieldAngles(sheet());
        // Sampling, slot and radius have to be in base before this call, because element 2 of the
        // returned points replaces base as a whole. The image distance follows later, on the three
        // copies.
        base = MtfFieldPoints(d, base, a.y, a.x)[2];
        step = Val(Text3_->text().toStdString());
        const double bfl = actualBfl();
        std::vector<DiffractionMtfSettings> positions(3, base);
        // A distance of 50 with a step of 0.1 gives 50.1, 50 and 49.9. A negative step exchanges
        // the outer planes, and the signed labels in DrawPlot change with them.
        positions[0].imageDistance = bfl + step;
        positions[1].imageDistance = bfl;
        positions[2].imageDistance = bfl - step;
        // The loop below relies on one result for each position, in the order given.
        std::vector<DiffractionMtfResult> r = ComputeDiffractionMtfs(d, positions);
        for (std::size_t k = 0; k < 3; ++k)
            fresh[k] = std::move(r[k]);
    } catch (const std::exception& e) {
        showNotComputed(QStringLiteral("MTF"), e, {ProgressBar1_}, FailureBox::Error);
        return;
    }
    ProgressBar1_->setValue(100);
    ProgressBar1_->hide();
    clearStatus();
    result_ = std::move(fresh);
    // The first result's transform size speaks for all three, which share one halfCount.
    showGridsUsed((*result_)[0].transformSize / 2, FormedRows(*result_));
    // Kept with the result because the defocus box may be edited before the next redraw; the
    // labels must name the step that was computed.
    plottedStep_ = step;
    DrawPlot();
}

// Also runs on each resize, hence the return while nothing has been plotted yet.
void FrmMTFtfocus::DrawPlot() {
    if (!result_) return;
    std::array<MtfPlotData, 3> plots;
    for (std::size_t k = 0; k < 3; ++k)
        plots[k] = DiffractionMtfPlot((*result_)[k]);
    // The labels stand in the order of the plots: a step of 0.1 gives "0.1", "0" and "-0.1".
    DrawThroughFocusPlot(
        *Picture1_, plots,
        {Q(PlainDouble(plottedStep_)), QStringLiteral("0"), Q(PlainDouble(-plottedStep_))});
}

} // namespace voran
