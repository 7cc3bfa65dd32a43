/*
 * Shows a window that computes an interferogram from the design and its own fringe settings, then
 * draws it beside three readouts. The constructor lays out the controls; a click on the update
 * button runs RunInterferogram, which gathers the settings, fills result_ and hands it to
 * PaintFringes, and through that to PaintCells. shown_ tells whether the picture stands for
 * result_: it is cleared before the computation and set after success, and Form_Resize and
 * result() depend on it. A repaint uses result_ and shownMode_, so it needs no new computation.
 */
#include "analysis/wavefront/gui/interferogram_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/wavefront/gui/cell_picture.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/wrap_button.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
double Number(const QLineEdit* box) { return Val(box->text().toStdString()); }

WavefrontFrame InterferogramFrame() {
    WavefrontFrame f;
    f.widthTwips = 10550;
    f.heightTwips = 7700;
    f.autoFocusName = "Cmdsutofocus";
    f.autoFocusCaption = QStringLiteral("    AutoFocus      (Min. on-axis RMS)");
    f.frame.help = FrameHelp::MessageBox;
    f.frame.helpTitle = QStringLiteral("INTERFEROGRAM");
    f.frame.helpText = QStringLiteral(
        "This window displays the wavefront aberration or Optical Path Difference (as departure "
        "from \n"
        "an ideal sphere located at the exit pupil plane) using grey scale intensity fringe.  \n"
        "Interferogram can be plotted for each color and at different bfl. \n"
        "Clicking the UPDATE button  will performs the computation of the Interferogram at the.\n"
        "current focus position (actual bfl).\n"
        "By Clicking the Autofocus button the Interferogram will be calculated at the best\n"
        "focus position which minimize the rms values of the wavefront.\n"
        "OPD per fringe sets the step in OPD between two successive fringes relative to the "
        "wavel.\n"
        "Default value is 0.5 fringe.\n"
        "X-Tilt:  The number of waves of tilt to add in the x-direction .\n"
        "Y-Tilt:  The number of waves of tilt to add in the y-direction .\n"
        "Also Peak to Valley, Rms and Strehl ratio values are displayed.");
    return f;
}

// Half the number of cells along a side: the window doubles each entry, 16 to 32 and 128 to 256.
// The order must follow the captions of the grid buttons, since the position of the checked button
// picks the entry.
constexpr int kGridDensity[4] = {16, 32, 64, 128};

// A caption and its box or value, one row of a frame.
void PlaceRow(QWidget* frame, QLabel* caption, QWidget* value, double y, double split,
              double width) {
    // Reparenting hides a widget in Qt, hence the show calls at the end, and it makes the
    // positions below relative to the frame.
    caption->setParent(frame);
    value->setParent(frame);
    // With split 2100 and width 3960 the caption runs from 120 to 2060 and the value from 2100 to
    // 3840: a gap of 40 between them and a margin of 120 on both sides.
    PlaceTwips(caption, 120, y + 20, split - 160, 255);
    PlaceTwips(value, split, y, width - split - 120, 285);
    caption->show();
    value->show();
}

} // namespace

FrmInterferogram::FrmInterferogram(LensDataSheet& sheet, QWidget* parent)
    : WavefrontWindow(sheet, QStringLiteral("FrmInterferogram"), QStringLiteral("Interferogram"),
                      InterferogramFrame(), parent) {
    QWidget* b = body();
    const double x = 120, w = 3960;
    auto* update = MakeControl<WrapButton>(b, QStringLiteral("CmdInterF"), x, 120, 1920, 700);
    update->setText(QStringLiteral("  Update    INTERFEROGRAM"));
    connect(update, &QPushButton::clicked, this, &FrmInterferogram::CmdInterF_Click);
    PlaceTwips(autoFocusButton(), x + 2060, 120, 1900, 700);
    PlaceTwips(wavelengths(), x, 945, 1980, 1750);

    grid_ = makeGridOptions(QStringLiteral("Grid size"), {"32x32", "64x64", "128x128", "256x256"},
                            x + 2060, 945, 1900, 1750, 1);

    // Focus: the field, the reference and actual back focus, the image radius.
    auto* focus = MakeControl<QGroupBox>(b, QStringLiteral("Frame3"), x, 2760, w, 1500);
    const double split = 2100;
    auto* fieldCaption = Named<QLabel>(b, QStringLiteral("Label20"), QStringLiteral("Field"));
    Label21_ = MakeValueLabel(b, QStringLiteral("Label21"), 0, 0, 0);
    PlaceRow(focus, fieldCaption, Label21_, 180, split, w);
    PlaceRow(focus, refBflCaption(), referenceBflLabel(), 500, split, w);
    PlaceRow(focus, actualBflCaption(), actualBflBox(), 820, split, w);
    PlaceRow(focus, curvRadiusCaption(), curvRadiusBox(), 1140, split, w);

    // Fringes: OPD per fringe, the tilts, the colour.
    auto* fringes = MakeControl<QGroupBox>(b, QStringLiteral("Frame4"), x, 4320, w, 1700);
    Text3_ = Named<QLineEdit>(b, QStringLiteral("Text3"), QStringLiteral("0.5"));
    Text4_ = Named<QLineEdit>(b, QStringLiteral("Text4"), QStringLiteral("0"));
    Text5_ = Named<QLineEdit>(b, QStringLiteral("Text5"), QStringLiteral("0"));
    for (QLineEdit* box : {Text3_, Text4_, Text5_})
        SelectAllOnFocus(box);
    Combo1_ = Named<QComboBox>(b, QStringLiteral("Combo1"));
    // RunInterferogram casts the index of the chosen entry to FringeColourMode, so the order here
    // must stay that of the enumeration.
    Combo1_->addItems({QStringLiteral("Grey"), QStringLiteral("Red"), QStringLiteral("Green")});
    Combo1_->setCurrentIndex(0);
    const double fsplit = 2900;
    PlaceRow(fringes, Named<QLabel>(b, QStringLiteral("Label1"), QStringLiteral("OPD per Fringe")),
             Text3_, 180, fsplit, w);
    PlaceRow(fringes,
             Named<QLabel>(b, QStringLiteral("Label2"),
                           QStringLiteral("Y tilt of test plate (in fringe)")),
             Text4_, 540, fsplit, w);
    PlaceRow(fringes,
             Named<QLabel>(b, QStringLiteral("Label3"),
                           QStringLiteral("X tilt of test plate(in fringe)")),
             Text5_, 900, fsplit, w);
    PlaceRow(fringes, Named<QLabel>(b, QStringLiteral("Label5"), QStringLiteral("Display  color")),
             Combo1_, 1260, fsplit, w);

    // The untilted readouts.
    const char* names[3] = {"Label6", "Label8", "Label19"};
    const char* captions[3] = {"Peak to Valley", "RMS-OPD", "Strehl Ratio"};
    std::array<QLabel*, 3> readouts{};
    for (std::size_t k = 0; k < 3; ++k) {
        const double y = 6100 + 300 * static_cast<double>(k);
        MakeCaption(b, QStringLiteral("LblReadout%1").arg(k + 1), QString::fromLatin1(captions[k]),
                    x + 480, y + 20, 1700, 255);
        readouts[k] = MakeValueLabel(b, QString::fromLatin1(names[k]), x + 2280, y, 1500, 270);
    }
    Label6_ = readouts[0], Label8_ = readouts[1], Label19_ = readouts[2];

    // The picture, its title and the progress under it.
    const double px = 4200;
    PlaceTwips(designNameLabel(), px, 40, 6015, 255);
    MakeCaption(b, QStringLiteral("Label7"), QStringLiteral("INTERFEROGRAM"), px, 320, 6015, 255)
        ->setAlignment(Qt::AlignHCenter);
    Picture5_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture5"), px, 600, 6015, 6000);
    Picture5_->setBackColor(Qt::white);
    ProgressBar1_ =
        MakeControl<QProgressBar>(b, QStringLiteral("ProgressBar1"), px, 6660, 6015, 255);
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->hide();
    // The status line shares its place with the progress bar; after a successful run, or one with
    // too dense fringes, RunInterferogram hides the bar before it touches the status.
    PlaceTwips(statusLine(), px, 6660, 6015, 400);
    setFramePicture(Picture5_);
    std::vector<PupilGridChoice> grids;
    for (const int n : kGridDensity)
        grids.push_back({std::to_string(2 * n) + "x" + std::to_string(2 * n), 2 * n});
    setGridChoices(std::move(grids));
}

void FrmInterferogram::CmdInterF_Click() { RunInterferogram(); }

void FrmInterferogram::Form_Activate() {
    WavefrontWindow::Form_Activate();
    const Design& d = design();
    if (d.ObjectDistance == 0) {
        double angle = 0;
        // Field angles that cannot be read leave 0 in the label instead of stopping the
        // activation; RunInterferogram reads them again and reports the failure there.
        try {
            angle = ReadFieldAngles(sheet()).y;
        } catch (const std::exception&) {
        }
        Label21_->setText(Q(PlainDouble(angle)));
    } else {
        Label21_->setText(Q(PlainDouble(d.ObjectHeight)));
    }
}

void FrmInterferogram::Form_Resize() {
    // Redraws the stored result in the colour of the last update, so a new choice in Combo1_ waits
    // for the next update. With nothing shown the surface is left alone.
    if (shown_) PaintFringes(Picture5_, result_, shownMode_);
}

void FrmInterferogram::blank() {
    Picture5_->Cls();
    Picture5_->Refresh();
    for (QLabel* l : {Label6_, Label8_, Label19_})
        l->clear();
}

void FrmInterferogram::RunInterferogram() {
    blank();
    // Cleared before result_ is overwritten: if the computation throws, result() gives null and a
    // resize does not paint a half-filled result.
    shown_ = false;
    try {
        const Design& d = design();
        InterferogramSettings s;
        s.slot = slot();
        // The second button gives 2 * 32 = 64. With none checked, gridSize keeps the default of
        // InterferogramSettings.
        for (std::size_t k = 0; k < 4; ++k)
            if (grid_[k]->isChecked()) s.gridSize = 2 * kGridDensity[k];
        s.imageDistance = actualBfl();
        s.imageRadius = curvRadius();
        const FieldAngles a = ReadFieldAngles(sheet());
        // The angles are converted from degrees to radians: 10 degrees become about 0.1745.
        s.fieldY = a.y * kRadiansPerDegree;
        s.fieldX = a.x * kRadiansPerDegree;
        s.objectHeight = d.ObjectHeight;
        s.opdPerFringe = Number(Text3_);
        s.tiltY = Number(Text4_);
        s.tiltX = Number(Text5_);
        // Called back during ComputeInterferogram, which runs inside this click. repaint draws at
        // once, whereas update would wait for the event loop, which gets no turn until the handler
        // ends. Row 1 of 32 gives 3.125, shown as 3.
        s.progress = [this](int done, int rows) {
            ProgressBar1_->setValue(static_cast<int>(RoundHalfEven(100.0 * done / rows)));
            ProgressBar1_->repaint();
        };
        ProgressBar1_->setValue(0);
        ProgressBar1_->show();
        ComputeInterferogram(d, s, result_);
        ProgressBar1_->hide();
    } catch (const FringesTooDense& e) {
        // The wavefront holds: its readouts are the design's as it is, and
        // the picture, which would not hold, is left blank.
        ProgressBar1_->hide();
        clearStatus();
        // shown_ is still false here, so result() stays null although the labels carry the figures
        // of this wavefront.
        showReadouts();
        showStatus(QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception& e) {
        // A fringe step that draws no fringes fails after the sampling: the
        // readouts are new, the picture stays blank.
        if (result_.sampled) showReadouts();
        showNotComputed(QStringLiteral("Interferogram"), e, {ProgressBar1_});
        return;
    }
    shown_ = true;
    clearStatus();
    showGridUsed(result_.chosenGrid, result_.sample.size, 1, "these fringes");
    showReadouts();
    // A combo box without a selection reports index -1; the clamp turns it into 0, so the cast
    // stays within the three entries. The mode is stored for Form_Resize.
    shownMode_ = static_cast<FringeColourMode>(std::clamp(Combo1_->currentIndex(), 0, 2));
    PaintFringes(Picture5_, result_, shownMode_);
}

void FrmInterferogram::showReadouts() {
    const WavefrontStats& st = result_.stats;
    Label6_->setText(Q(FixedText(st.pv, 4)));
    Label8_->setText(Q(FixedText(st.rms, 4)));
    Label19_->setText(Q(FixedText(st.strehl, 4)));
}

// Turns the brightness of each cell into a colour and lets PaintCells draw the square. The surface
// is cleared first, so a result without samples, or one whose brightness and valid lists differ in
// length, leaves it empty.
void PaintFringes(DrawingSurface* p, const InterferogramResult& r, FringeColourMode mode) {
    p->Cls();
    const int v = r.sample.size;
    if (v <= 0 || r.brightness.size() != r.sample.valid.size()) return;
    // One user unit per cell: at size 64 the cell in row 10, column 3 covers x from 3 to 4 and y
    // from 10 to 11.
    p->Scale(0, 0, v, v);
    std::vector<std::int32_t> colours(r.brightness.size());
    constexpr std::int32_t white = 0xFFFFFF;
    for (std::size_t c = 0; c < colours.size(); ++c)
        colours[c] = r.sample.valid[c] ? FringeColour(r.brightness[c], mode) : white;
    PaintCells(p, v, colours, 0, 0, v, v);
    p->Refresh();
}

} // namespace voran
