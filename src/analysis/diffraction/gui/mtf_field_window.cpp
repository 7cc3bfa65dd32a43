/*
 * Builds the diffraction MTF window and runs its plot command from the option controls to the
 * pictures. RunMtfPlot reads the controls through settings(), computes the three field points and
 * only then replaces result_. Redraws on resize, the pointer read-out and the text table all work
 * from result_, so they keep showing the last successful plot while the user edits the options. A
 * click on a wavelength or sampling option disables the text button, and the next successful plot
 * enables it again.
 */
#include "analysis/diffraction/gui/mtf_field_window.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "analysis/diffraction/gui/mtf_plot.h"
#include "analysis/diffraction/gui/mtf_text_window.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/wrap_button.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const QString kMoveCaption = QStringLiteral("Diffraction MTF ----  ");

WavefrontFrame MtfFrame() {
    WavefrontFrame f;
    f.frame.menu = {{"Exit", "Exit", FrameCommand::Exit},
                    {"Print", "Print", FrameCommand::Print},
                    {"SaveImage", "&Save as bmp file", FrameCommand::Save},
                    {"Help", "Help", FrameCommand::Help}};
    f.widthTwips = 11500;
    f.heightTwips = 8000;
    f.refBflCaption = QStringLiteral("Reference BFL");
    f.designLabel = "Label4";
    f.autoFocusName = "Cmdautofocus";
    f.autoFocusCaption = QStringLiteral("     Auto-Focus    (Min. on-axis RMS)");
    return f;
}

// Indexed like the sampling options in grid_, so both lists must keep the same order. Each entry
// is a quarter of the side in the option's caption: "128x128" is the third option and gives 32.
constexpr int kHalfCount[4] = {8, 16, 32, 64};

// In the order of pictures_ and of the computed points: axis, 0.7 field, full field.
const char* const kTitles[3] = {"MODULATION  at 0\u00b0    (Black=Ideal   Red=Tang.   Blue=Sag.)",
                                "MODULATION    [0.7  Field]", "MODULATION    [Full Field]"};

} // namespace

FrmMTFfield::FrmMTFfield(LensDataSheet& sheet, QWidget* parent)
    : WavefrontWindow(sheet, QStringLiteral("FrmMTFfield"), QStringLiteral("Diffraction  MTF "),
                      MtfFrame(), parent) {
    QWidget* b = body();
    const Design& d = design();

    const char* pictureNames[3] = {"Picture1", "Picture2", "Picture3"};
    const double places[3][2] = {{120, 50}, {120, 3720}, {5760, 3720}};
    for (std::size_t k = 0; k < 3; ++k) {
        pictures_[k] = MakeControl<DrawingSurface>(b, QString::fromLatin1(pictureNames[k]),
                                                   places[k][0], places[k][1], 5535, 3600);
        pictures_[k]->setBackColor(Qt::white);
        connect(pictures_[k], &DrawingSurface::MouseMove, this,
                [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                    Picture_MouseMove(x, y);
                });
    }
    PlaceTwips(designNameLabel(), 5760, 75, 5535, 255);
    SetBackColour(designNameLabel(), RgbFromColor(QColor(192, 192, 192)));

    Command1_ = MakeMtfPlotButton(b, QStringLiteral(" MTF Plot  "), 5880, 720, 1605, 435);
    connect(Command1_, &QPushButton::clicked, this, &FrmMTFfield::Command1_Click);
    PlaceTwips(autoFocusButton(), 5880, 1300, 1900, 540);
    ProgressBar1_ =
        MakeControl<QProgressBar>(b, QStringLiteral("ProgressBar1"), 5880, 2060, 1605, 255);
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->hide();
    Command2_ = MakeControl<QPushButton>(b, QStringLiteral("Command2"), 5880, 2760, 1605, 435);
    Command2_->setText(QStringLiteral("MTF  Text"));
    Command2_->setEnabled(false);
    connect(Command2_, &QPushButton::clicked, this, &FrmMTFfield::Command2_Click);

    // The focus boxes in their frame.
    auto* focus = MakeControl<QGroupBox>(b, QStringLiteral("Frame3"), 7860, 400, 3375, 1335);
    // Moves a control of the base window into the frame. The placing comes after setParent, which
    // puts the widget at (0, 0) of its new parent, and the positions count from the frame's
    // corner: Label3 at 1620 stands at 7860 + 1620 = 9480 of the body.
    const auto into = [focus](QWidget* w, const char* name, double l, double t, double width,
                              double h) {
        w->setParent(focus);
        w->setObjectName(QString::fromLatin1(name));
        PlaceTwips(w, l, t, width, h);
    };
    refBflCaption()->setText(QStringLiteral("Reference BFL"));
    actualBflCaption()->setText(QStringLiteral("Actual  B.F.L."));
    curvRadiusCaption()->setText(QStringLiteral("Field Curv.Rad."));
    into(refBflCaption(), "Label2", 120, 240, 1450, 255);
    into(referenceBflLabel(), "Label3", 1620, 220, 1600, 285);
    into(actualBflCaption(), "Label1", 120, 560, 1450, 255);
    into(actualBflBox(), "Text1", 1620, 540, 1600, 300);
    into(curvRadiusCaption(), "Label25", 120, 880, 1450, 255);
    into(curvRadiusBox(), "Text2", 1620, 860, 1600, 300);

    PlaceTwips(wavelengths(), 7860, 1840, 1920, 1770);
    grid_ =
        makeGridOptions(QStringLiteral("Sampling"), {"32x32 ", "64x64  ", "128x128  ", "256x256 "},
                        9820, 1840, 1415, 1770, 1);
    setGridChoices(DiffractionMtfGridChoices());
    // Between the AutoFocus and the text button, where the progress bar
    // stands while a plot is computed: room for a reason of four lines.
    PlaceTwips(statusLine(), 5880, 1880, 1900, 860);

    // An option click leaves the table to the next plot.
    connect(wavelengths(), &WavelengthOptions::chosen, this,
            [this] { Command2_->setEnabled(false); });
    // The clicked signal comes from the user only; checking an option from code does not emit it
    // and so leaves the text button alone. result_ is kept, so the pictures still show the last
    // plot.
    for (QRadioButton* o : grid_)
        connect(o, &QRadioButton::clicked, this, [this] { Command2_->setEnabled(false); });

    // Without tracking, Qt reports pointer moves only while a button is held, and eventFilter
    // could not restore the caption on a plain move.
    b->setMouseTracking(true);
    b->installEventFilter(this);

    followReferenceFocus(d, actualBflBox(), ZeroFocus::Vertex);
    showReferenceFocus(referenceBflLabel(), {FocusText::Fixed, 3});
    fillReferenceFocus({FocusText::Fixed, 4});
    curvRadiusBox()->setText(QStringLiteral("0"));
}

void FrmMTFfield::Command1_Click() { RunMtfPlot(); }

void FrmMTFfield::Cmdautofocus_Click() { AutoFocus_Click(); }

// The diffraction windows leave the actual focus as typed; only the
// reference is refreshed.
void FrmMTFfield::Form_Activate() {
    const Design& d = design();
    designNameLabel()->setText(Q(d.DesignFileName));
    wavelengths()->showWavelengths(d);
}

// Draws the kept results again at the new size without computing; before the first plot this does
// nothing.
void FrmMTFfield::Form_Resize() { DrawPlots(); }

// Reads the controls afresh at each call. If no sampling option is checked, halfCount keeps the
// default of DiffractionMtfSettings.
DiffractionMtfSettings FrmMTFfield::settings() const {
    DiffractionMtfSettings s;
    for (std::size_t k = 0; k < 4; ++k)
        if (grid_[k]->isChecked()) s.halfCount = kHalfCount[k];
    s.slot = slot();
    s.imageDistance = actualBfl();
    s.imageRadius = curvRadius();
    return s;
}

void FrmMTFfield::RunMtfPlot() {
    // All three points are computed before anything is drawn, so a failure
    // leaves the pictures and the kept result as they were.
    std::array<DiffractionMtfResult, 3> fresh;
    showStatus(QString()); // the progress shows where the status line is
    ProgressBar1_->setValue(0);
    ProgressBar1_->show();
    // Reading the field angles and the settings is inside the try as well, so an exception from
    // either is reported like one from the computation.
    try {
        const Design& d = design();
        const FieldAngles a = ReadFieldAngles(sheet());
        std::vector<DiffractionMtfResult> points =
            ComputeDiffractionMtfs(d, MtfFieldPoints(d, settings(), a.y, a.x));
        // Needs three results in the order of kTitles, since the index alone ties a result to its
        // picture and title.
        for (std::size_t k = 0; k < 3; ++k)
            fresh[k] = std::move(points[k]);
    } catch (const std::exception& e) {
        // Returning here skips the assignment to result_ and leaves the text button's state alone:
        // if an option click had disabled it, it stays disabled.
        showNotComputed(QStringLiteral("MTF"), e, {ProgressBar1_}, FailureBox::Error);
        return;
    }
    ProgressBar1_->setValue(100);
    ProgressBar1_->hide();
    clearStatus();
    // From here on nothing of the old plot is needed. The assignment must come before DrawPlots
    // and before the text button is enabled, as both the drawing and Command2_Click read result_.
    result_ = std::move(fresh);
    showGridsUsed((*result_)[0].transformSize / 2, FormedRows(*result_));
    Command2_->setEnabled(true);
    DrawPlots();
}

void FrmMTFfield::DrawPlots() {
    if (!result_) return;
    for (std::size_t k = 0; k < 3; ++k) {
        DrawingSurface& p = *pictures_[k];
        // DrawMtfPlot draws over what is there, so the old plot has to be cleared first.
        p.Cls();
        DrawMtfPlot(p, DiffractionMtfPlot((*result_)[k]));
        // The title above the frame, at the frequency origin.
        p.setCurrentX(0);
        // The scale set by DrawMtfPlot has 1.1 at the picture's top edge and the box ends at 1, so
        // the title falls in the band between. It must be written after that call, or its position
        // would be taken in a different scale.
        p.setCurrentY(1.1);
        // The first title holds a degree sign, which takes two bytes in UTF-8; reading it as
        // Latin-1 would show two characters.
        p.Print(QString::fromUtf8(kTitles[k]), false);
        // The title was written after the refresh that ends DrawMtfPlot, so another one is needed
        // to show it.
        p.Refresh();
    }
}

void FrmMTFfield::Command2_Click() {
    if (!result_) return;
    // The table builder captures its own copy, so the dialog's table does not depend on result_
    // while exec() runs its event loop. The empty second builder makes printing use the same
    // table.
    const std::array<DiffractionMtfResult, 3> shown = *result_;
    FrmMTFText view(
        MtfTextKind::Diffraction, [shown] { return DiffractionMtfTable(shown); }, {}, this);
    view.exec();
}

void FrmMTFfield::Picture_MouseMove(double x, double y) {
    // With no plot there is no frequency scale to convert x, so only the plain caption is shown.
    if (!result_) {
        setWindowTitle(kMoveCaption);
        return;
    }
    const double f = (*result_)[2].frequency(x);
    setWindowTitle(kMoveCaption + QStringLiteral(" Modulation: ") + Q(FixedText(y, 3)) +
                   QStringLiteral("  Frequence: ") + Q(FixedText(f, 3)));
}

bool FrmMTFfield::eventFilter(QObject* watched, QEvent* e) {
    // Drops the read-out once the pointer is over the bare body instead of a picture. The event
    // still goes on to the base class.
    if (watched == body() && e->type() == QEvent::MouseMove) setWindowTitle(kMoveCaption);
    return WavefrontWindow::eventFilter(watched, e);
}

} // namespace voran
