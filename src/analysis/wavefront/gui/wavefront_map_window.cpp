/*
 * Samples the wavefront of one wavelength over a pupil grid, derives its statistics and shows them
 * as readouts, a colour scale and a surface view. An update blanks everything, reads the controls
 * into settings, samples, computes the statistics and only then sets shown_ and draws. The sample
 * and its statistics stay in result_, so a resize can repaint without tracing. The two free
 * painting functions work only from their arguments and can serve any surface.
 */
#include "analysis/wavefront/gui/wavefront_map_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "analysis/wavefront/gui/cell_picture.h"
#include "analysis/wavefront/wavefront_map.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/wrap_button.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

WavefrontFrame MapFrame() {
    WavefrontFrame f;
    f.frame.menu = {{"WFExit", "&Exit", FrameCommand::Exit},
                    {"WFPrint", "&Print", FrameCommand::Print},
                    {"SaveImage", "&Save as bmp file", FrameCommand::Save},
                    {"ExportOPD", "&Export to \"ABERRATOR\"", FrameCommand::Own},
                    {"Help", "&Help", FrameCommand::Help}};
    f.frame.windowMenuAt = 4;
    f.autoFocusCaption = QStringLiteral(" AUTO-FOCUS        (Min. on-axis RMS)");
    return f;
}

// Half the number of cells along a side. The order must match the grid options made in the
// constructor: entry 0 gives 2 * 16 = 32 for "32x32", entry 3 gives 256.
constexpr int kGridDensity[4] = {16, 32, 64, 128};

} // namespace

FrmWFront::FrmWFront(LensDataSheet& sheet, QWidget* parent)
    : WavefrontWindow(sheet, QStringLiteral("FrmWFront"),
                      QStringLiteral("Wave Front  ( Optical Path Difference )"), MapFrame(),
                      parent) {
    QWidget* b = body();
    // The one menu entry marked Own in MapFrame, so its action is supplied here. The key has to
    // equal the name given there.
    onCommand("ExportOPD", [this] { ExportOPD_Click(); });

    // Left column: commands and settings.
    const double x = 120, w = 2500;
    auto* update = MakeControl<WrapButton>(b, QStringLiteral("CmdWF"), x, 120, w, 500);
    update->setText(QStringLiteral("     Update      WAVE FRONT"));
    connect(update, &QPushButton::clicked, this, &FrmWFront::CmdWF_Click);
    PlaceTwips(autoFocusButton(), x, 680, w, 500);
    PlaceTwips(wavelengths(), x, 1260, w, 1900);

    grid_ = makeGridOptions(QStringLiteral("Grid size"), {"32x32", "64x64", "128x128", "256x256"},
                            x, 3220, w, 1250, 0);

    MakeCaption(b, QStringLiteral("Label5"), QStringLiteral("Field Selection"), x, 4540, w, 240);
    ComboField_ = MakeControl<QComboBox>(b, QStringLiteral("ComboField"), x, 4790, w, 300);
    ComboField_->addItems({QStringLiteral("On-Axis"), QStringLiteral("Full-Field")});
    ComboField_->setCurrentIndex(0);
    CheckReverse_ = MakeControl<QCheckBox>(b, QStringLiteral("CheckReverse"), x, 5160, w, 300);
    CheckReverse_->setText(QStringLiteral("Reverse WF"));

    PlaceTwips(refBflCaption(), x, 5540, 1250, 255);
    PlaceTwips(referenceBflLabel(), x + 1260, 5520, w - 1260, 285);
    PlaceTwips(actualBflCaption(), x, 5900, 1250, 255);
    PlaceTwips(actualBflBox(), x + 1260, 5880, w - 1260, 300);
    PlaceTwips(curvRadiusCaption(), x, 6260, 1250, 255);
    PlaceTwips(curvRadiusBox(), x + 1260, 6240, w - 1260, 300);
    ProgressBar1_ = MakeControl<QProgressBar>(b, QStringLiteral("ProgressBar1"), x, 6700, w, 255);
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->hide();

    // The map, its colour bar and scale.
    const double mx = 2800, side = 4200;
    PlaceTwips(designNameLabel(), mx, 120, 8900, 255);
    MakeCaption(b, QStringLiteral("Label16"), QStringLiteral("Wave-Front  Map"), mx, 420, side,
                255);
    Picture5_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture5"), mx, 700, side, side);
    const double bx = mx + side + 150;
    MakeCaption(b, QStringLiteral("Label31"), QStringLiteral("PEAK"), bx - 60, 460, 700, 240);
    Picture4_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture4"), bx, 700, 400, side);
    MakeCaption(b, QStringLiteral("Label32"), QStringLiteral("VALLEY"), bx - 120, 700 + side + 20,
                800, 240);
    const char* scaleNames[4] = {"Label22", "Label27", "Label26", "Label23"};
    for (std::size_t k = 0; k < 4; ++k) {
        // Spreads the four labels evenly: tops at 700, 2020, 3340 and 4660 twips. The last ends at
        // 4900, level with the foot of the bar, so the first and last labels line up with its two
        // ends.
        const double y = 700 + (side - 240) * static_cast<double>(k) / 3;
        scale_[k] = MakeCaption(b, QString::fromLatin1(scaleNames[k]), {}, bx + 460, y, 1000, 240);
    }
    const double sx = bx + 1500;
    MakeCaption(b, QStringLiteral("Label17"), QStringLiteral("Wave-Front Surface"), sx, 420,
                11780 - sx, 255);
    Picture1_ =
        MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), sx, 700, 11780 - sx, side);

    // Readouts under the map.
    const char* readoutNames[3] = {"Label19", "Label20", "Label21"};
    const char* readoutCaptions[3] = {"PEAK to VALLEY (waves) -->", "RMS  OPD (waves) ----------->",
                                      "STREHL  RATIO -------------->"};
    std::array<QLabel*, 3> readouts{};
    for (std::size_t k = 0; k < 3; ++k) {
        const double y = 5250 + 380 * static_cast<double>(k);
        MakeCaption(b, QStringLiteral("LblReadout%1").arg(k + 1),
                    QString::fromLatin1(readoutCaptions[k]), mx, y + 20, 2900, 255);
        readouts[k] =
            MakeValueLabel(b, QString::fromLatin1(readoutNames[k]), mx + 2950, y, 1500, 285);
    }
    Label19_ = readouts[0], Label20_ = readouts[1], Label21_ = readouts[2];
    PlaceTwips(statusLine(), mx, 6450, 5750, 600);
    buildSurfaceView(b);

    for (DrawingSurface* p : {Picture1_, Picture4_, Picture5_})
        p->setBackColor(Qt::white);
}

void FrmWFront::CmdWF_Click() { RunWavefront(); }

void FrmWFront::Form_Resize() {
    // After a failed run result_ may not match its statistics, so nothing is redrawn until a run
    // has completed.
    if (!shown_) return;
    PaintWavefrontBar(Picture4_);
    DrawSurface();
}

void FrmWFront::blank() {
    for (DrawingSurface* p : {Picture1_, Picture4_, Picture5_}) {
        p->Cls();
        p->Refresh();
    }
    // Numbers are cleared along with the pictures, so no value of an earlier run stays beside an
    // error message.
    for (QLabel* l : {Label19_, Label20_, Label21_})
        l->clear();
    for (QLabel* l : scale_)
        l->clear();
}

void FrmWFront::RunWavefront() {
    blank();
    shown_ = false;
    try {
        const Design& d = design();
        WavefrontSettings s;
        s.slot = slot();
        // The checked option picks the grid size. If none were checked, the default of the
        // settings would stand.
        for (std::size_t k = 0; k < 4; ++k)
            if (grid_[k]->isChecked()) s.gridSize = 2 * kGridDensity[k];
        s.imageRadius = curvRadius();
        s.imageDistance = actualBfl();
        s.reverse = CheckReverse_->isChecked();
        // Index 0 is On-Axis and leaves the field at its defaults. Full-Field passes the angles in
        // radians and the object height together, without testing the object distance here.
        if (ComboField_->currentIndex() != 0) {
            const FieldAngles a = ReadFieldAngles(sheet());
            s.fieldY = a.y * kRadiansPerDegree;
            s.fieldX = a.x * kRadiansPerDegree;
            s.objectHeight = d.ObjectHeight;
        }
        s.progress = [this](int done, int rows) {
            // 100.0 keeps the division from truncating to whole numbers. Ties go to the even
            // value: 1 row of 8 is 12.5 and shows as 12, while 3 of 8 is 37.5 and shows as 38.
            ProgressBar1_->setValue(static_cast<int>(RoundHalfEven(100.0 * done / rows)));
            ProgressBar1_->repaint();
        };
        ProgressBar1_->setValue(0);
        ProgressBar1_->show();
        // Writes straight into the kept result, which is why shown_ is cleared before the run and
        // set only after the statistics are done.
        SampleWavefront(d, s, result_.sample);
        ProgressBar1_->hide();
        result_.stats = ComputeWavefrontStats(result_.sample);
    } catch (const std::exception& e) {
        // An exception skips the hide() above, so the bar is handed over along with the message.
        showNotComputed(QStringLiteral("Wavefront"), e, {ProgressBar1_});
        return;
    }
    shown_ = true;
    clearStatus();
    const WavefrontStats& st = result_.stats;
    Label19_->setText(Q(FixedText(st.pv, kWavefrontLabelDecimals)));
    Label20_->setText(Q(FixedText(st.rms, 4)));
    Label21_->setText(Q(FixedText(st.strehl, 4)));
    // From peak to valley, in the order of the scale labels. With min -0.2, max 0.7 and pv 0.9 the
    // marks are 0.7, 0.3994, 0.0997 and -0.2 before rounding.
    const double marks[4] = {st.max, st.pv * 0.666 + st.min, st.pv * 0.333 + st.min, st.min};
    for (std::size_t k = 0; k < 4; ++k)
        scale_[k]->setText(Q(FixedText(marks[k], kWavefrontLabelDecimals)));
    PaintWavefrontBar(Picture4_);
    // Every new wavefront starts from the reset view; Form_Resize redraws without this call.
    resetSurfaceView();
    DrawSurface();
}

void PaintWavefrontBar(DrawingSurface* p) {
    p->Cls();
    p->Scale(0, 1280, 100, 0);
    p->EditImage([](QImage& img) {
        const int h = img.height();
        // Works in pixel rows, not in user units, so the bar has to be painted again at each new
        // height. With 281 rows, row 0 gets level 1279, row 140 gets 640 and row 280 gets 0; a
        // single row takes level 0, which avoids dividing by zero.
        for (int row = 0; row < h; ++row) {
            // Row 0 at the top (PEAK, red), the last at the bottom (VALLEY, black).
            const int level = h > 1 ? static_cast<int>((h - 1 - row) * 1279.0 / (h - 1) + 0.5) : 0;
            const QRgb c = ColorFromRgb(WavefrontBarColour(level)).rgb();
            // Treating a scan line as QRgb values requires an image with 32 bits per pixel.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
            std::fill(line, line + img.width(), c);
        }
    });
    p->Refresh();
}

void PaintWavefrontMap(DrawingSurface* p, const WavefrontSample& w, const WavefrontStats& stats) {
    p->Cls();
    const int v = w.size;
    // An empty sample leaves the picture cleared and avoids a scale of zero width.
    if (v <= 0) return;
    // One user unit per cell with the origin at the top left, so y grows downwards, unlike in the
    // fan and Ronchi pictures.
    p->Scale(0, 0, v, v);
    PaintCells(p, v, WavefrontMapColours(w, stats), 0, 0, v, v);
    p->Refresh();
}

} // namespace voran
