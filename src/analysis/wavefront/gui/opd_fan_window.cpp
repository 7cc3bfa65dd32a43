/*
 * Traces the optical path difference across the pupil for two field points, full field and on
 * axis, and draws each run as a tangential and a sagittal picture. A plot builds both runs in
 * local data; once both succeed, it stores them together with the design they came from and sets
 * plotted_. Drawing reads that stored state alone, so a resize repeats the pictures without
 * tracing again. The text command starts from copies of the stored runs but traces the current
 * design anew, so it needs an earlier successful plot.
 */
#include "analysis/wavefront/gui/opd_fan_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "analysis/wavefront/gui/opd_fan_text.h"
#include "common/number_text.h"
#include "model/field_axes.h"
#include "model/kernel.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "spectrum/wavelength_table.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Settings handed to the base window. The base has made the focus controls by the time the
// constructor body runs, so that body only places them through their accessors.
WavefrontFrame FanFrame() {
    WavefrontFrame f;
    f.frame.menu = {{"Exit", "&Exit", FrameCommand::Exit},
                    {"Print", "&Print", FrameCommand::Print},
                    {"SaveImage", "&Save as bmp file", FrameCommand::Save},
                    {"Help", "&Help", FrameCommand::Help}};
    f.frame.windowMenuAt = 4;
    f.widthTwips = 11400;
    f.heightTwips = 7350;
    f.options = false;
    f.refBflCaption = QStringLiteral("Reference B.F.L");
    f.designLabel = "Label19";
    f.autoFocusName = "Command3";
    f.autoFocusCaption = QStringLiteral("Auto-Focus  (Min.on-axis RMS)");
    f.autoFocusSlotOne = true;
    return f;
}

} // namespace

void PlotOpdFans(DrawingSurface* tangential, DrawingSurface* sagittal, const OpdFanData& data,
                 const Design& design, double beamRadius) {
    // One scale is derived from the whole run, so heights compare directly between the two
    // pictures. A call for another field finds its own scale, so equal heights in the two rows of
    // the window need not mean equal waves.
    const double r = beamRadius, s = OpdFanScale(data);
    const QString scale = Q(FixedText(s, kOpdFanScaleDecimals));
    for (DrawingSurface* p : {tangential, sagittal}) {
        // The top edge is the positive one, so positive OPD points up. With r = 10 and s = 0.5 the
        // picture covers -12 to 12 across and -0.6 to 0.6 in height, leaving a margin of a fifth
        // of r and s beyond the axis ends.
        p->Scale(-1.2 * r, 1.2 * s, 1.2 * r, -1.2 * s);
        p->setForeColor(Qt::black);
        p->setDrawWidth(1);
        p->Line(-r, 0, r, 0);
        p->Line(0, -s, 0, s);
        for (const double v : {0.5 * s, s, -0.5 * s, -s})
            p->Line(-r / 20, v, r / 20, v);
        p->Line(-r, -0.05 * s, -r, 0.05 * s);
        p->setCurrentX(0);
        p->setCurrentY(1.2 * s);
        p->Print(QStringLiteral("+%1 waves").arg(scale));
        p->setCurrentX(0);
        p->setCurrentY(-s);
        p->Print(QStringLiteral("-%1 waves").arg(scale));
        p->setDrawWidth(2);
    }
    const int zones = data.zonesPerFan;
    for (int k = 1; k <= kMaxWavelengths; ++k) {
        // Slots count from 1 and slotFans is indexed by the slot number itself, so this loop never
        // reads entry 0.
        const OpdFanSlot& slot = data.slotFans[static_cast<std::size_t>(k)];
        if (!slot.traced) continue;
        const QColor c = ColorFromRgb(StoredWavelengthColour(design, k));
        const std::pair<DrawingSurface*, const OpdFan*> fans[] = {{tangential, &slot.tangential},
                                                                  {sagittal, &slot.sagittal}};
        for (const auto& [p, fan] : fans)
            for (int z = 1; z < zones; ++z) {
                // A segment joins zone z - 1 to zone z and needs a value at both ends. If zone 3
                // has none, segments 2-3 and 3-4 are both left out and the curve resumes at zone
                // 4. With fewer than two zones no curve is drawn.
                const auto a = OpdFanRelative(*fan, z - 1), b = OpdFanRelative(*fan, z);
                if (a && b)
                    p->Line(data.zoneAt[static_cast<std::size_t>(z - 1)], *a,
                            data.zoneAt[static_cast<std::size_t>(z)], *b, c);
            }
    }
    for (DrawingSurface* p : {tangential, sagittal}) {
        p->setDrawWidth(1);
        p->Refresh();
    }
}

FrmOPDfan::FrmOPDfan(LensDataSheet& sheet, QWidget* parent)
    : WavefrontWindow(sheet, QStringLiteral("FrmOPDfan"),
                      QStringLiteral("OPD Fans  (optical path difference)"), FanFrame(), parent) {
    QWidget* b = body();
    const double x = 240, w = 2415;
    PlaceTwips(designNameLabel(), x, 60, 2900, 255);
    PlaceTwips(autoFocusButton(), x, 1860, w, 435);
    auto* plot = MakeControl<QPushButton>(b, QStringLiteral("Command1"), x, 2460, w, 435);
    plot->setText(QStringLiteral("OPD Fans Plot"));
    connect(plot, &QPushButton::clicked, this, &FrmOPDfan::Command1_Click);
    Command2_ = MakeControl<QPushButton>(b, QStringLiteral("Command2"), x, 3900, w, 435);
    Command2_->setText(QStringLiteral("OPD Fans TEXT"));
    // There are no runs to tabulate until a plot succeeds; RunPlot turns the button on.
    Command2_->setEnabled(false);
    connect(Command2_, &QPushButton::clicked, this, &FrmOPDfan::Command2_Click);

    PlaceTwips(refBflCaption(), x, 420, 1300, 255);
    PlaceTwips(referenceBflLabel(), x + 1320, 400, 1100, 285);
    PlaceTwips(actualBflCaption(), x, 780, 1300, 255);
    PlaceTwips(actualBflBox(), x + 1320, 760, 1100, 300);
    PlaceTwips(curvRadiusCaption(), x, 1140, 1300, 255);
    PlaceTwips(curvRadiusBox(), x + 1320, 1120, 1100, 300);

    MakeCaption(b, QStringLiteral("Label16"), QStringLiteral("Wave Lengths (micron)"), x, 4560, w,
                255);
    // Six rows at a pitch of 300 twips: the last starts at 6360 and ends at 6645, just above the
    // status line at 6700.
    for (std::size_t k = 0; k < 6; ++k)
        waveLabels_[k] = MakeValueLabel(b, QStringLiteral("Label%1").arg(10 + k), x + 600,
                                        4860 + 300 * static_cast<double>(k), 1200, 285);
    PlaceTwips(statusLine(), x, 6700, 10800, 500);

    struct Place {
        const char* name;
        double left, top, width;
    };
    // The order carries meaning: entries 0 and 1 form the lower row (on axis), 2 and 3 the upper
    // row (full field), and even entries are tangential. picture(), drawRuns and the axis captions
    // all index by it.
    const Place places[4] = {{"Picture1", 3540, 3480, 3795},
                             {"Picture2", 7380, 3480, 3675},
                             {"Picture3", 3540, 360, 3795},
                             {"Picture4", 7380, 360, 3675}};
    for (std::size_t k = 0; k < 4; ++k) {
        pictures_[k] =
            MakeControl<DrawingSurface>(b, QString::fromLatin1(places[k].name), places[k].left,
                                        places[k].top, places[k].width, 3075);
        pictures_[k]->setBackColor(Qt::white);
        // The caption is a child of its picture, so its position counts from the picture's corner.
        // It spans 1300 to 1540 twips in a height of 3075, which puts it just above the horizontal
        // axis at its right end.
        QLabel* axis = axisCaptions_[k] =
            MakeCaption(pictures_[k],
                        QStringLiteral("Label%1").arg(k == 0   ? 6
                                                      : k == 1 ? 7
                                                      : k == 2 ? 17
                                                               : 18),
                        k % 2 == 0 ? QStringLiteral("PY") : QStringLiteral("PX"),
                        places[k].width - 300, 1300, 280, 240);
        // Without this the caption would take the mouse events meant for the picture beneath it.
        axis->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* tan = MakeCaption(b, QStringLiteral("Label1"), QStringLiteral("Tangential  OPD"), 5280,
                            60, 2040, 255);
    auto* sag = MakeCaption(b, QStringLiteral("Label3"), QStringLiteral("Sagittal  OPD"), 9000, 60,
                            2040, 255);
    for (QLabel* l : {tan, sag})
        l->setStyleSheet(QStringLiteral("QLabel { background: yellow; font-weight: bold; }"));
    // One letter to a line makes the row titles read downwards in the narrow strip left of the
    // pictures.
    MakeCaption(b, QStringLiteral("Label8"), QStringLiteral("F\nu\nl\nl\n\nF\ni\ne\nl\nd"), 3240,
                1320, 255, 2055);
    MakeCaption(b, QStringLiteral("Label9"), QStringLiteral("O\nN\n\nA\nX\nI\nS"), 3240, 4980, 255,
                1575);
}

void FrmOPDfan::Form_Activate() {
    WavefrontWindow::Form_Activate();
    const Design& d = design();
    for (int k = 1; k <= kMaxWavelengths; ++k) {
        // Slot k belongs to label k - 1, and there are six labels, so kMaxWavelengths must not
        // exceed 6.
        QLabel* l = waveLabels_[static_cast<std::size_t>(k - 1)];
        if (!WavelengthSlotDefined(d, k)) {
            l->clear();
            continue;
        }
        l->setText(Q(PlainSingle(d.Wavelength[k])));
        SetCaptionColour(l, ColorFromRgb(StoredWavelengthColour(d, k)));
    }
}

void FrmOPDfan::Command1_Click() { RunPlot(); }

void FrmOPDfan::Command2_Click() { RunText(); }

void FrmOPDfan::Form_Resize() {
    // With no plot kept there is no run or design to draw from.
    if (plotted_) drawRuns();
}

void FrmOPDfan::clearPictures() {
    for (DrawingSurface* p : pictures_) {
        p->Cls();
        p->Refresh();
    }
}

void FrmOPDfan::drawRuns() {
    clearPictures();
    const Design& d = keptDesign(); // the colours and pupil of the fans' design
    // Each picture's axis names the pupil direction its fan runs along.
    const std::pair<const OpdFanData*, std::size_t> runs[] = {{&onAxis_, 0}, {&fullField_, 2}};
    // The second member is the index of the run's tangential caption; the sagittal one follows it.
    // The names come from the run's own field, so they follow the direction that field had when it
    // was plotted.
    for (const auto& [run, first] : runs) {
        const FieldAxes axes = FieldAxesOf(d, run->fieldY, run->fieldX);
        axisCaptions_[first]->setText(QStringLiteral("P") +
                                      QString::fromLatin1(AxisName(axes.tangential, "T")));
        axisCaptions_[first + 1]->setText(QStringLiteral("P") +
                                          QString::fromLatin1(AxisName(axes.sagittal, "S")));
    }
    PlotOpdFans(picture(3), picture(4), fullField_, d, d.EntranceBeamRadius);
    PlotOpdFans(picture(1), picture(2), onAxis_, d, d.EntranceBeamRadius);
}

void FrmOPDfan::setFullField(OpdFanData& full) const {
    const Design& d = design();
    // An object distance of 0 selects field angles, which the sheet gives in degrees and the
    // tracing takes in radians: 3 degrees become about 0.0524. Any other distance uses the object
    // height instead.
    if (d.ObjectDistance == 0) {
        const FieldAngles a = ReadFieldAngles(sheet());
        full.fieldY = a.y * kRadiansPerDegree;
        full.fieldX = a.x * kRadiansPerDegree;
    } else {
        full.objectHeight = d.ObjectHeight;
    }
}

void FrmOPDfan::RunPlot() {
    clearPictures();
    plotted_ = false;
    OpdFanData full, axis;
    try {
        const Design& d = design();
        LayOpdFanZones(full, d.EntranceBeamRadius);
        full.imageDistance = actualBfl();
        full.imageRadius = curvRadius();
        // Copied before the field is filled in, so both runs share zones and image surface while
        // this one keeps the field it was created with.
        axis = full;
        setFullField(full);
        ComputeOpdFans(d, full);
        ComputeOpdFans(d, axis);
    } catch (const std::exception& e) {
        showNotComputed(QStringLiteral("OPD fans"), e);
        Command2_->setEnabled(false); // no plot whose zones a text view could reuse
        return;
    }
    clearStatus();
    // The design has to be kept before drawRuns, which takes the colours and the beam radius from
    // it. Storing starts only here, so the kept design and the two runs always belong together.
    keepDesign(design());
    fullField_ = std::move(full);
    onAxis_ = std::move(axis);
    plotted_ = true;
    Command2_->setEnabled(true);
    drawRuns();
}

void FrmOPDfan::RunText() {
    if (!plotted_) return;
    // Recomputed on the zones and image surface of the plot, with the field
    // as it stands now; the design may have changed since, and a failure
    // opens no half-filled view.
    OpdFanData full = fullField_, axis = onAxis_;
    try {
        const Design& d = design();
        setFullField(full);
        ComputeOpdFans(d, axis);
        ComputeOpdFans(d, full);
    } catch (const std::exception& e) {
        MsgBox(NotComputedText(QStringLiteral("OPD fans"), e), MsgButtons::Ok, QString(),
               MsgIcon::Critical);
        return;
    }
    // exec returns when the view is closed, and the button then stays off until the next
    // successful plot. A failed recomputation leaves earlier and does not turn it off.
    FrmOPDfanText view(axis, full, this);
    view.exec();
    Command2_->setEnabled(false);
}

} // namespace voran
