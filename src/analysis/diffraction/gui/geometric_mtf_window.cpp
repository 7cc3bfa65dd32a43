/*
 * Runs two geometric MTF windows on one shared base: one plots three field points, the other plots
 * the full field at three focus positions. The base owns the controls, the settings common to both
 * and the sequence of an update. A derived window supplies three settings through plotSettings,
 * and the base computes them, stores the results and calls drawPlots, which reads them back
 * through result(). Three is a fixed number throughout, and the order of the settings decides
 * which picture or label each result gets. The text table is made from the same stored results.
 */
#include "analysis/diffraction/gui/geometric_mtf_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/diffraction/gui/mtf_plot.h"
#include "analysis/diffraction/gui/mtf_text_window.h"
#include "analysis/diffraction/gui/through_focus_frame.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/message_box.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

double BoxValue(const QLineEdit* box) { return Val(box->text().toStdString()); }

// The help texts of the two windows share all but their first lines.
const char* const kHelpTail =
    "Geometric MTF is a very useful approximation if the system is not close to \n"
    "the diffraction limit.\n"
    "When the system is close to diffraction limit (low OPD values) it is better\n"
    " to switch to Diffraction MTF instead of Geometric MTF. \n"
    "The primary advantage to using the geometric MTF is for systems which have\n"
    " too many waves of aberration to permit accurate calculation of the\n"
    " diffraction MTF.\n"
    "All displayed data are scaled by the diffraction limited MTF to yield  a more \n"
    "realistic result for systems with small aberrations.";

// The head is joined directly to the shared tail, so it has to end with its own line break, as
// both callers' texts do.
AnalysisFrame GeometricFrame(const char* helpTitle, const char* helpHead) {
    AnalysisFrame f;
    f.menu = {{"Exit", "Exit", FrameCommand::Exit},
              {"Print", "Print", FrameCommand::Print},
              {"SaveImage", "&Save as bmp file", FrameCommand::Save},
              {"Help", "Help", FrameCommand::Help}};
    f.windowList = {"Windows", "Windows"};
    f.help = FrameHelp::MessageBox;
    f.helpTitle = QString::fromLatin1(helpTitle);
    f.helpText = QString::fromLatin1(helpHead) + QString::fromLatin1(kHelpTail);
    return f;
}

const QString kMoveCaption = QStringLiteral("Geometric MTF ----");

// The order is that of the results and pictures: on axis, 0.7 field, full field. The degree sign
// lies outside ASCII, which is why drawPlots converts these titles from UTF-8.
const char* const kFieldTitles[3] = {"MODULATION at 0\u00b0   (Black=Ideal  Red=Tang.  Blue=Sag.)",
                                     "MODULATION    [ 0.7 field ] ",
                                     "MODULATION    [ Full Field ] "};

} // namespace

// --- the shared frame ---------------------------------------------------------

GeometricMtfWindow::GeometricMtfWindow(LensDataSheet& sheet, const QString& objectName,
                                       const QString& caption, const AnalysisFrame& frame,
                                       QWidget* parent)
    : AnalysisWindow(objectName, caption, frame, parent), sheet_(sheet) {
    // The shared controls are created here without positions, since the two windows lay them out
    // differently. Each derived constructor places them, and also sets the caption of Command1_.
    QWidget* b = body();
    Command1_ = Named<QPushButton>(b, QStringLiteral("Command1"));
    Command1_->setFont(CarriedFont(u"Arial Black"));
    Command2_ = Named<QPushButton>(b, QStringLiteral("Command2"), QStringLiteral("Geom. MTF  Text"));
    // There is no table to show before the first plot. A successful Command1_Click enables the
    // button, and a click on a wavelength disables it again because the table would no longer
    // match the selection.
    Command2_->setEnabled(false);
    Command3_ = Named<QPushButton>(b, QStringLiteral("Command3"), QStringLiteral("Auto-Focus"));
    checks_ = new WavelengthChecks({"Check_e", "Check_r", "Check_c", "Check_f", "Check_g", "Check_h"},
                                   b, QStringLiteral("WaveLengths"), QStringLiteral("Frame1"), 2);
    Text1_ = Named<QLineEdit>(b, QStringLiteral("Text1"));
    Text2_ = Named<QLineEdit>(b, QStringLiteral("Text2"), QStringLiteral("0"));
    Label3_ = Named<QLabel>(b, QStringLiteral("Label3"));
    Label15_ = Named<QLabel>(b, QStringLiteral("Label15"));
    connect(Command1_, &QPushButton::clicked, this, &GeometricMtfWindow::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &GeometricMtfWindow::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &GeometricMtfWindow::Command3_Click);
    // A wavelength click leaves the table to the next plot.
    for (int k = 1; k <= 6; ++k)
        connect(checks_->box(k), &QCheckBox::clicked, this,
                [this] { Command2_->setEnabled(false); });

    const Design& d = design();
    followReferenceFocus(d, Text1_, ZeroFocus::Reference);
    // Label and box use the same four fixed decimals, so the starting focus reads exactly like the
    // reference beside it.
    showReferenceFocus(Label3_, {FocusText::Fixed, 4});
    fillReferenceFocus({FocusText::Fixed, 4});
}

const Design& GeometricMtfWindow::design() const { return sheet_.design(); }

// The design may have changed while another window was in front, so its name and wavelengths are
// read again on activation. Nothing is recomputed, and the plots stay as they are.
void GeometricMtfWindow::Form_Activate() {
    const Design& d = design();
    Label15_->setText(Q(d.DesignFileName));
    checks_->showWavelengths(d);
}

GeometricMtfSettings GeometricMtfWindow::baseSettings() const {
    GeometricMtfSettings s;
    s.wavelengths = checks_->flags();
    const double bfl = BoxValue(Text1_);
    // A focus of 0 stands for "use the reference": with a reference of 50, a typed 0 computes at
    // 50 and a typed 49.8 at 49.8. The box itself is left unchanged.
    s.imageDistance = bfl != 0 ? bfl : design().ReferenceBfl;
    s.imageRadius = BoxValue(Text2_);
    return s;
}

void GeometricMtfWindow::Command1_Click() {
    // The three blocks are computed before anything is drawn: a failure
    // leaves the pictures and the table as they were, and says why.
    std::array<GeometricMtfResult, 3> fresh;
    // plotSettings is called inside the try as well, so an exception while the settings are
    // gathered is reported in the same way as one from the computation.
    try {
        // The loop below takes the first three results without checking the count. An override of
        // plotSettings therefore has to return three settings, in the order in which drawPlots
        // expects them.
        std::vector<GeometricMtfResult> r = ComputeGeometricMtfs(design(), plotSettings());
        for (std::size_t k = 0; k < 3; ++k)
            fresh[k] = std::move(r[k]);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Geometric MTF not computed:\n%1").arg(QString::fromUtf8(e.what())));
        return;
    }
    // This hook runs only once the computation has succeeded, and before drawPlots. A derived
    // window can use it to take over values that belong to the accepted plot.
    plotAccepted();
    // Has to come before drawPlots, which reads the stored result and returns at once if there is
    // none.
    result_ = std::move(fresh);
    Command2_->setEnabled(true);
    drawPlots();
    markUpToDate();
}

void GeometricMtfWindow::Command2_Click() {
    if (!result_) return;
    // The table works on copies of the results, titles and design name. The two functions given to
    // the view capture them by value, so they depend on neither result_ nor the design while the
    // dialog is open.
    const std::array<GeometricMtfResult, 3> shown = *result_;
    const std::array<const char*, 3> titles = tableTitles();
    const std::string name = design().DesignFileName;
    FrmMTFText view(
        MtfTextKind::Geometric, [shown, titles] { return GeometricMtfTable(shown, titles); },
        [shown, titles, name] { return GeometricMtfTable(shown, titles, &name); }, this);
    // exec() returns only when the dialog is closed, which is what allows the view to be a local
    // object here.
    view.exec();
}

void GeometricMtfWindow::Command3_Click() {
    // The focus box is handed to the auto-focus, and Command1_Click reads that same box for its
    // settings. Plotting goes ahead only when the auto-focus reports success, so otherwise the
    // earlier plots remain.
    if (RunGeometricAutoFocus(design(), checks_->flags(), Text1_)) Command1_Click();
}

// --- across the field ---------------------------------------------------------

FrmMTFGeoField::FrmMTFGeoField(LensDataSheet& sheet, QWidget* parent)
    : GeometricMtfWindow(sheet, QStringLiteral("FrmMTFGeoField"), QStringLiteral("Geometric MTF "),
                         GeometricFrame("Geometric MTF",
                                        "This analisys computes the geometric Modulation Transfer "
                                        "Function which is an \n"
                                        " approximation to the MTF  and is based upon ray "
                                        "aberration data only.\n"),
                         parent) {
    setSizeTwips(11500, 8000);
    QWidget* b = body();
    // The index k links a name, a position, a title and a result. Picture1 is the on-axis plot at
    // the top left, and the other two lie side by side below it.
    const char* names[3] = {"Picture1", "Picture2", "Picture3"};
    const double places[3][2] = {{120, 80}, {120, 3720}, {5760, 3720}};
    for (std::size_t k = 0; k < 3; ++k) {
        pictures_[k] = MakeControl<DrawingSurface>(b, QString::fromLatin1(names[k]), places[k][0],
                                                   places[k][1], 5445, 3615);
        pictures_[k]->setBackColor(Qt::white);
        // The three pictures share one handler, which receives coordinates but not the picture
        // they came from. The read-out therefore does not name the field point.
        connect(pictures_[k], &DrawingSurface::MouseMove, this,
                [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                    Picture_MouseMove(x, y);
                });
    }
    Command1_->setText(QStringLiteral("Plot     Geom.MTF "));
    PlaceTwips(Command1_, 5880, 120, 1900, 435);
    PlaceTwips(Command3_, 5880, 660, 1900, 435);
    PlaceTwips(Command2_, 5880, 1200, 1900, 435);
    PlaceTwips(Label15_, 5880, 1800, 5300, 285);
    PlaceTwips(checks_, 5880, 2160, 2500, 1400);

    auto* focus = MakeControl<QGroupBox>(b, QStringLiteral("Frame2"), 8500, 80, 2700, 1500);
    MakeCaption(focus, QStringLiteral("Label2"), QStringLiteral("Reference BFL"), 100, 240, 1250,
                255);
    MakeCaption(focus, QStringLiteral("Label1"), QStringLiteral("Actual  B.F.L."), 100, 620,
                1250, 255);
    MakeCaption(focus, QStringLiteral("Label25"), QStringLiteral("Field Curv.Rad."), 100, 1000,
                1250, 255);
    // The parent is set before the position because the coordinates are relative to the group box.
    // Only top and height vary, so the boxes line up in one column beside their captions.
    const auto into = [focus](QWidget* w, double top, double h) {
        w->setParent(focus);
        PlaceTwips(w, 1370, top, 1230, h);
    };
    into(Label3_, 220, 285);
    into(Text1_, 600, 300);
    into(Text2_, 980, 300);
}

std::vector<GeometricMtfSettings> FrmMTFGeoField::plotSettings() {
    const Design& d = design();
    const GeometricMtfSettings base = baseSettings();
    const FieldAngles a = ReadFieldAngles(sheet());
    std::vector<GeometricMtfSettings> points;
    // The field points of the diffraction MTF, with this window's settings.
    for (const DiffractionMtfSettings& f : MtfFieldPoints(d, {}, a.y, a.x)) {
        // Each point starts from the window's own settings, and only the two field angles and the
        // object height are taken over. The wavelengths and the focus are thus the same in all
        // three plots.
        GeometricMtfSettings s = base;
        s.fieldY = f.fieldY;
        s.fieldX = f.fieldX;
        s.objectHeight = f.objectHeight;
        points.push_back(s);
    }
    return points;
}

void FrmMTFGeoField::drawPlots() {
    const auto* r = result();
    if (!r) return;
    for (std::size_t k = 0; k < 3; ++k) {
        DrawingSurface& p = *pictures_[k];
        p.Cls();
        DrawMtfPlot(p, GeometricMtfPlot((*r)[k]));
        // The title is printed after the plot so that it lies on top of it. It starts at frequency
        // 0 and at 1.1 on the modulation axis, above the full modulation of 1.
        p.setCurrentX(0);
        p.setCurrentY(1.1);
        p.Print(QString::fromUtf8(kFieldTitles[k]), false);
        p.Refresh();
    }
}

// The values arrive in plot units, y as modulation and x as frequency, and go into the title with
// three decimals.
void FrmMTFGeoField::Picture_MouseMove(double x, double y) {
    setWindowTitle(kMoveCaption + QStringLiteral(" Modulation: ") + Q(FixedText(y, 3)) +
                   QStringLiteral("  Frequence: ") + Q(FixedText(x, 3)));
}

// --- through focus ------------------------------------------------------------

FrmMTFGeotfocus::FrmMTFGeotfocus(LensDataSheet& sheet, QWidget* parent)
    : GeometricMtfWindow(sheet, QStringLiteral("FrmMTFGeotfocus"),
                         QStringLiteral("Geometric  Through/Focus  MTF"),
                         GeometricFrame("Geometric through/focus MTF",
                                        "This analisys computes the geometric Modulation Transfer "
                                        "Function for different focus positions \n"
                                        "Geom. MTF is an approximation to the MTF   based upon "
                                        "ray aberration data only.\n"),
                         parent) {
    setSizeTwips(11500, 7100);
    QWidget* b = body();
    Picture1_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), 3480, 360, 7935, 6000);
    Picture1_->setBackColor(Qt::white);
    PlaceTwips(Label15_, 3480, 40, 7935, 255);
    Command1_->setText(QStringLiteral(" Geometric MTF Plot"));
    PlaceTwips(checks_, 100, 345, 3225, 1400);

    auto* focus = MakeControl<QGroupBox>(b, QStringLiteral("Frame2"), 100, 1900, 3225, 1900);
    MakeCaption(focus, QStringLiteral("Label2"), QStringLiteral("Reference BFL"), 100, 240, 1500,
                255);
    MakeCaption(focus, QStringLiteral("Label1"), QStringLiteral("Actual  B.F.L."), 100, 620,
                1500, 255);
    MakeCaption(focus, QStringLiteral("Label4"), QStringLiteral("Defocus"), 100, 1000, 1500, 255);
    MakeCaption(focus, QStringLiteral("Label25"), QStringLiteral("Field Curv.Rad."), 100, 1380,
                1500, 255);
    // This box exists only in the through-focus window and holds the distance between neighbouring
    // focus positions. It starts at 0.1 so that the first plot already shows three different
    // positions.
    Text3_ = Named<QLineEdit>(focus, QStringLiteral("Text3"), QStringLiteral("0.1"));
    const auto into = [focus](QWidget* w, double top, double h) {
        w->setParent(focus);
        PlaceTwips(w, 1650, top, 1450, h);
    };
    into(Label3_, 220, 285);
    into(Text1_, 600, 300);
    into(Text3_, 980, 300);
    into(Text2_, 1360, 300);

    PlaceTwips(Command1_, 240, 4000, 2565, 435);
    PlaceTwips(Command3_, 240, 4560, 2565, 435);
    PlaceTwips(Command2_, 240, 5120, 2565, 435);
}

std::vector<GeometricMtfSettings> FrmMTFGeotfocus::plotSettings() {
    const Design& d = design();
    GeometricMtfSettings base = baseSettings();
    // The full field, unscaled.
    const FieldAngles a = ReadFieldAngles(sheet());
    // Index 2 is the last of the three field points, the one the other window titles "Full Field".
    // Only its angles and object height are used below.
    const DiffractionMtfSettings full = MtfFieldPoints(d, {}, a.y, a.x)[2];
    base.fieldY = full.fieldY;
    base.fieldX = full.fieldX;
    base.objectHeight = full.objectHeight;
    // The step is narrowed to single precision here and used in that form for the positions, so
    // they match the step that drawPlots prints with PlainSingle.
    step_ = static_cast<float>(BoxValue(Text3_));
    const double b = base.imageDistance, step = step_;
    // All three start as copies of the base, and the middle one keeps its focus. With b = 50 and a
    // step of 0.1 the distances are about 50.1, 50 and 49.9. A step of 0 gives three equal
    // positions, and a negative one swaps the outer two.
    std::vector<GeometricMtfSettings> positions(3, base);
    positions[0].imageDistance = b + step;
    positions[2].imageDistance = b - step;
    return positions;
}

void FrmMTFGeotfocus::drawPlots() {
    const auto* r = result();
    if (!r) return;
    std::array<MtfPlotData, 3> plots;
    for (std::size_t k = 0; k < 3; ++k)
        plots[k] = GeometricMtfPlot((*r)[k]);
    // The labels follow the order set in plotSettings: plus the step, 0, minus the step. They use
    // plottedStep_ because plotSettings overwrites step_ before the computation, which may still
    // fail and leave the older curves on show.
    DrawThroughFocusPlot(*Picture1_, plots,
                         {Q(PlainSingle(plottedStep_)), QStringLiteral("0"),
                          Q(PlainSingle(-plottedStep_))});
}

} // namespace voran
