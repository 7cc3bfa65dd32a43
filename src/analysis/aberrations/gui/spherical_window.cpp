/*
 * Traces zonal spherical aberration for the image distance typed in the window and shows it as two
 * plots, a sine-condition table and a text report. Command2_Click is the one place that computes:
 * it traces, stores the tables in result_, keeps the design they belong to and then draws. The
 * drawing methods and the report work from those stored tables and that kept design, so a redraw
 * after a resize needs no new trace. Form_Activate, by contrast, labels the wavelengths from the
 * sheet's present design. Table entries step by 5 % of the pupil radius, and slots count from 1
 * while the window's own arrays count from 0.
 */
#include "analysis/aberrations/gui/spherical_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "analysis/gui/tick_labels.h"
#include "analysis/multi/gui/text_window.h"
#include "analysis/plot_range.h"
#include "analysis/scale_labels.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/plot_labels.h"
#include "platform/text_printer.h"
#include "platform/twips.h"
#include "spectrum/wavelength_table.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Decimals(double v, int decimals) { return Q(FixedText(v, decimals)); }
// A whole number printed without a format: a blank before and after it.
QString Whole(int v) { return Q(StrDouble(v) + " "); }

// Both plots label their scales with 5 decimals, mm.
constexpr int kScaleDecimals = 5;

// The sine-condition table's font, and the least it gives way to.
constexpr double kSineTablePoints = 7.5, kSmallestSineTablePoints = 5.5;

const QColor kFrameGrey(140, 140, 140);
const QColor kAxisGrey(192, 192, 192);
// Segments of the transverse plot whose zone is flagged vignetted take this colour instead of
// their wavelength's.
const QColor kVignettedGrey(230, 230, 230);

QFont Font(const char* family, double points, bool bold, bool italic = false,
           bool underline = false) {
    QFont f = CarriedFont(QString::fromLatin1(family), points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QLabel* Title(QWidget* parent, const char* name, const char* text, double l, double t, double w) {
    // 250 high: it ends where the picture under it begins.
    QLabel* label = MakeCaption(parent, name, QString::fromLatin1(text), l, t, w, 250);
    SetBackColour(label, Rgb(255, 255, 0));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Font("Arial Black", 8.25, false, true));
    return label;
}

QLabel* Flat(QWidget* parent, const char* name, const char* text, double l, double t, double w,
             double h, std::int32_t back) {
    QLabel* label = MakeCaption(parent, name, QString::fromLatin1(text), l, t, w, h);
    SetBackColour(label, back);
    return label;
}

// The largest magnitude over entries first..last of one table of every slot.
template <typename Pick> double Largest(const ZonalTables& z, Pick table, int first, int last) {
    // Starting from 0 makes an all-zero table return 0, so the callers' range functions must cope
    // with a zero magnitude. A NaN entry is passed over, since std::max keeps m when the
    // comparison with it is false.
    double m = 0;
    for (const ZonalTables::Slot& s : z.perSlot)
        for (int e = first; e <= last; ++e)
            m = std::max(m, std::fabs(table(s)[static_cast<std::size_t>(e)]));
    return m;
}

} // namespace

// Builds every control first and computes last. Command2_Click reads Text1_ and TxtScala_ and
// draws on pictures_, so all of these must exist, and the reference focus must be set up, before
// the calls at the end.
Frmabsferica::Frmabsferica(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("Frmabsferica"),
                     QStringLiteral("Spherical Aberration  + COMA  (O.S.C.)"), parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(12120, 7275);

    pictures_[0] = MakeControl<DrawingSurface>(b, "Picture1", 40, 370, 6480, 5700);
    pictures_[1] = MakeControl<DrawingSurface>(b, "Picture2", 6660, 370, 5300, 3645);
    // Just below the title over it, which it would overlap by 15 twips.
    pictures_[2] = MakeControl<DrawingSurface>(b, "Picture3", 6600, 4335, 5480, 1740);
    for (DrawingSurface* p : pictures_) {
        p->setBackColor(palette().color(QPalette::Base));
        p->setForeColor(palette().color(QPalette::Text));
    }

    Title(b, "Label1", "LONGITUDINAL SPHERICAL  ABERRATION", 40, 120, 6240);
    Title(b, "Label2", "TRANSVERSAL SPHERICAL ABERRATION", 6420, 120, 5280);
    Title(b, "Label13", "COMA [ O.S.C.]", 8280, 4085, 2055);
    Flat(b, "Label3", "%zone", 6600, 4080, 615, 195, Rgb(192, 192, 192));
    const double columns[6] = {7080, 7920, 8760, 9600, 10440, 11280};
    for (int k = 0; k < 6; ++k) {
        const double top = (k == 2 || k == 4 || k == 5) ? 6135 : 6120;
        QLabel* wl = MakeControl<QLabel>(b, QStringLiteral("Label%1").arg(14 + k), columns[k], top,
                                         705, 225);
        wl->setFont(Font("MS Sans Serif", 8.25, true));
        wavelengthLabels_[static_cast<std::size_t>(k)] = wl;
        // The numbered object name is built at run time, so it is set after Flat has made the
        // label: k = 0 gives Label4 with the caption WL-1, k = 5 gives Label9 with WL-6. The
        // wavelength above it is Label14 to Label19 in the same order.
        QLabel* name = Flat(b, "", "", columns[k], 6360, 525, 240, Rgb(255, 255, 255));
        name->setObjectName(QStringLiteral("Label%1").arg(4 + k));
        name->setText(QStringLiteral("WL-%1").arg(k + 1));
        name->setAlignment(Qt::AlignCenter);
        name->setFont(Font("Arial", 8.25, true));
        slotNames_[static_cast<std::size_t>(k)] = name;
    }
    QLabel* refer = Flat(b, "Label10", " Refer.   BFL ", 165, 6120, 1035, 255, Rgb(192, 192, 192));
    SetTextColour(refer, Rgb(64, 64, 64));
    Label11_ = Flat(b, "Label11", "", 1200, 6120, 1080, 255, Rgb(192, 192, 192));
    SetTextColour(Label11_, Rgb(64, 64, 64));
    // Wide enough for its bold caption in the fonts this platform has.
    QLabel* actual = Flat(b, "Label12", "Actual BFL ", 120, 6480, 1080, 255, Rgb(0, 255, 0));
    actual->setFont(Font("MS Sans Serif", 8.25, true, false, true));
    actual->setToolTip(QStringLiteral("Back Focal Length"));
    Text1_ = MakeControl<QLineEdit>(b, "Text1", 1200, 6435, 1080, 285);
    QLabel* scale = Flat(b, "Label20", "Max Scale ", 120, 6825, 1035, 255, Rgb(0, 255, 0));
    scale->setFont(Font("MS Sans Serif", 8.25, true));
    TxtScala_ = MakeControl<QLineEdit>(b, "TxtScala", 1200, 6795, 1095, 285);
    // 0 asks for an automatic scale: PlotLongSpherical then derives its range from the data.
    // Another value is taken as the half-width of that plot; the transverse plot does not use this
    // box.
    TxtScala_->setText(QStringLiteral("0"));
    selectAllOnFocus(Text1_);

    auto* frame = MakeControl<QGroupBox>(b, "Frame1", 2500, 6195, 3735, 880);
    auto* update = MakeControl<QPushButton>(frame, "Command2", 120, 260, 1125, 400);
    update->setText(QStringLiteral("UPDATE"));
    update->setFont(Font("Verdana", 9, true));
    update->setToolTip(QStringLiteral("Modify actual B.F.L.  then Focusing"));
    update->setDefault(true);
    update->setAutoDefault(true);
    auto* focus = MakeControl<QPushButton>(frame, "Command1", 1320, 260, 1080, 400);
    focus->setText(QStringLiteral("Auto Focus"));
    focus->setFont(Font("Arial Unicode MS", 9, false));
    auto* text = MakeControl<QPushButton>(frame, "CmdText", 2520, 260, 1065, 400);
    text->setText(QStringLiteral("Show TEXT"));
    auto* rule = MakeControl<QFrame>(b, "Line4", 0, 0, 11880, 60);
    rule->setFrameShape(QFrame::NoFrame);
    SetBackColour(rule, Rgb(0, 0, 255));

    connect(update, &QPushButton::clicked, this, &Frmabsferica::Command2_Click);
    connect(focus, &QPushButton::clicked, this, &Frmabsferica::Command1_Click);
    connect(text, &QPushButton::clicked, this, &Frmabsferica::CmdText_Click);
    // Enter in either box presses UPDATE.
    connect(Text1_, &QLineEdit::returnPressed, this, &Frmabsferica::Command2_Click);
    connect(TxtScala_, &QLineEdit::returnPressed, this, &Frmabsferica::Command2_Click);
    scaleControlsWithWindow();

    // Load: the actual back focal length starts as the reference one, as
    // shown with four decimals.
    const Design& d = sheet_.design();
    followReferenceFocus(d, Text1_, ZeroFocus::Vertex);
    showReferenceFocus(Label11_, {FocusText::Fixed, 4});
    fillReferenceFocus({FocusText::Label, 4});
    Form_Activate();
    Command2_Click();
    computeAtEachSize([this] {
        Form_Activate();
        Command2_Click();
    });
}

// The design counts wavelengths from 1 and the label arrays from 0, hence the separate index K.
// This reads the sheet as it stands now, so the captions can change while the plots still show the
// kept design.
void Frmabsferica::Form_Activate() {
    const Design& d = sheet_.design();
    for (int k = 1; k <= 6; ++k) {
        const auto K = static_cast<std::size_t>(k - 1);
        wavelengthLabels_[K]->setText(Decimals(d.Wavelength[k], 4));
        SetTextColour(slotNames_[K], StoredWavelengthColour(d, k));
    }
}

// Redraws the stored tables at the new size without tracing. The scale comes from scale_, not from
// the box, so a number typed but not yet applied by UPDATE does not slip into the plots.
void Frmabsferica::Form_Resize() {
    if (!result_) return;
    try {
        drawResult(*result_);
    } catch (const std::exception&) {
        // told when the plots were first drawn
    }
    for (DrawingSurface* p : pictures_)
        p->Refresh();
}

void Frmabsferica::Command2_Click() {
    // A failing trace keeps the plots of the last one that succeeded.
    ZonalTables z;
    // The trace fills a local table first, so leaving on an exception has changed neither result_,
    // the kept design nor the pictures.
    try {
        z = SphericalAberrationAllWL(sheet_.design(), Val(Text1_->text().toStdString()),
                                     ReadFieldAngles(sheet_));
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("ERROR !"));
        return;
    }
    result_ = z;
    // Must come before drawResult: the plots take their colours and legend wavelengths from
    // keptDesign(), which has to be the design that z was traced from.
    keepDesign(sheet_.design());
    markUpToDate();
    // Drawing has its own try because the tables are already good. If it fails, result_ stays for
    // the report and the next resize, and the pictures are still refreshed below.
    try {
        scale_ = Val(TxtScala_->text().toStdString());
        drawResult(z);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral(" Error!"));
    }
    for (DrawingSurface* p : pictures_)
        p->Refresh();
}

void Frmabsferica::drawResult(const ZonalTables& z) {
    // All three are cleared before anything is drawn, so a failure part way leaves blank pictures
    // rather than old curves beside new ones. WriteSineConditionTable does not clear its own
    // picture and depends on this.
    for (DrawingSurface* p : pictures_)
        p->Cls();
    PlotLongSpherical(z);
    PlotTransverseSphericalOSC(z);
    WriteSineConditionTable(z);
}

// Only the first slot takes part in the focusing. The focus box is handed over, and
// Command2_Click, which reads that same box, runs only when the focusing reports success.
void Frmabsferica::Command1_Click() {
    std::array<bool, kMaxWavelengths> slotOne{};
    slotOne[0] = true;
    if (RunGeometricAutoFocus(sheet_.design(), slotOne, Text1_)) Command2_Click();
}

void Frmabsferica::PlotLongSpherical(const ZonalTables& z) {
    const Design& d = keptDesign();
    DrawingSurface& p = *pictures_[0];
    const double m = Largest(
        z, [](const ZonalTables::Slot& s) -> auto& { return s.lsa; }, 0, ZonalTables::kZones);
    p.Cls();
    const double s = scale_;
    // Half the width of the plot, symmetric about zero. A typed scale is used as it is, so curves
    // larger than it run past the frame; at 0 the range follows the largest magnitude m.
    const float half =
        static_cast<float>(s == 0 ? LabelledRange(m, kScaleDecimals, kNominalLongitudinal) : s);
    const double xmin = -half, xmax = half;
    // Room in this font: the zone numbers left of the frame, the title over
    // it, the scale under it and the legend in a strip at its right.
    std::array<QString, 6> legend;
    // All six wavelengths are measured, traced or not, so the width of the legend strip does not
    // depend on which slots were traced.
    double widestLegend = 0;
    for (int k = 1; k <= 6; ++k) {
        legend[static_cast<std::size_t>(k - 1)] = Decimals(d.Wavelength[k], 4);
        widestLegend =
            std::max(widestLegend, TextWidthPixels(p, legend[static_cast<std::size_t>(k - 1)]));
    }
    const double line = LineHeightPixels(p), gap = kLabelGap;
    const double zoneWidth = TextWidthPixels(p, Whole(100));
    // The labels are chosen and measured before the coordinates are set, because their widths
    // decide the margins. FitsSymmetricScale is given the same left and right room that the frame
    // gets below.
    const std::vector<ScaleLabel> scale = ScaleSizeLabels(
        xmin, kScaleDecimals, FitsSymmetricScale(p, zoneWidth + 2 * gap, widestLegend + 4 * gap));
    const double scaleHalf = TextWidthPixels(p, Q(scale.front().text)) / 2;
    // The left margin holds either the zone numbers or the half of the first scale label that
    // sticks out beyond the frame's corner, whichever needs more. The right one is the legend plus
    // four gaps: two before the strip, where legendLeft starts, and two after it.
    ScaleInside(p, xmin, 20, xmax, 0,
                QMarginsF(std::max(zoneWidth + 2 * gap, scaleHalf + gap), 1.5 * line + 3 * gap,
                          widestLegend + 4 * gap, line + 4 * gap));
    p.setForeColor(kFrameGrey);
    p.Line(xmin, 20, xmax, 20);
    p.Line(0, 0, 0, 20);
    p.Line(xmin, 0, xmax, 0);
    p.Line(xmin, 0, xmin, 20);
    p.Line(xmax, 0, xmax, 20);
    // The legend strip, from a little right of the frame to the edge.
    const double legendLeft = p.ToPixels(xmax, 0).x() + 2 * gap;
    const double legendStart = p.FromPixels(QPointF(legendLeft, 0)).x();
    const double legendEnd = p.FromPixels(QPointF(legendLeft + widestLegend, 0)).x();
    // Each slot has its fixed row, slot 1 at height 16 and slot 6 at height 6, so an untraced slot
    // leaves its row empty instead of moving the others up.
    for (int k = 1; k <= 6; ++k) {
        if (!z.slot(k).traced) continue;
        const QColor c = ColorFromRgb(StoredWavelengthColour(d, k));
        p.Line(legendStart, 18 - 2 * k, legendEnd, 18 - 2 * k, c);
        p.setForeColor(c);
        PrintAligned(p, legendStart, 18 - 2 * k, legend[static_cast<std::size_t>(k - 1)],
                     Qt::AlignLeft | Qt::AlignTop, 0);
    }
    p.setForeColor(kFrameGrey);
    // Takes the sign of xmin, so the outer ticks point into the frame. With a half-width of 0.5
    // the tick is -0.01: the left ones run from -0.5 to -0.49, the right ones from 0.5 to 0.49,
    // and those on the axis from 0 to 0.01.
    const double tick = xmin / 50;
    for (int j = 20; j >= 2; j -= 2) {
        p.Line(xmin, j, xmin - tick, j);
        p.Line(0, j, -tick, j);
        p.Line(xmax, j, xmax + tick, j);
    }
    for (double x : {xmin, xmax, xmin / 2, xmax / 2, 0.0})
        p.Line(x, 0, x, -0.2);
    p.setForeColor(Qt::black);
    PrintAligned(p, p.ScaleLeft(), p.ScaleTop(), QStringLiteral("% Pupil Radius"),
                 Qt::AlignLeft | Qt::AlignTop);
    // Heights count zones of 5 %, so j = 20 prints 100 and j = 2 prints 10.
    for (int j = 20; j >= 2; j -= 2)
        PrintAligned(p, xmin, j, Whole(5 * j), Qt::AlignRight | Qt::AlignVCenter);
    for (const ScaleLabel& label : scale)
        PrintAligned(p, label.x, -0.2, Q(label.text), Qt::AlignHCenter | Qt::AlignTop);
    for (int k = 1; k <= 6; ++k) {
        const ZonalTables::Slot& slot = z.slot(k);
        if (!slot.traced) continue;
        const QColor c = ColorFromRgb(StoredWavelengthColour(d, k));
        // Entry j lies at height j and entry 0 at the bottom of the frame, so each segment joins
        // two neighbouring zones.
        for (int j = 1; j <= ZonalTables::kZones; ++j)
            p.Line(slot.lsa[static_cast<std::size_t>(j - 1)], j - 1,
                   slot.lsa[static_cast<std::size_t>(j)], j, c);
    }
}

void Frmabsferica::PlotTransverseSphericalOSC(const ZonalTables& z) {
    const Design& d = keptDesign();
    DrawingSurface& p = *pictures_[1];
    p.Cls();
    // Fixed coordinates with a border of 10 units: 300 across is the full pupil radius and 100 up
    // is the full scale. The red ticks therefore mark 70 % and 100 % of each, at 70 and 100 up and
    // at -210 and -300 across.
    p.Scale(-310, 110, 310, -110);
    p.Line(-300, 0, 300, 0, kAxisGrey);
    p.Line(0, -100, 0, 100, kAxisGrey);
    p.Line(-300, -100, 300, -100, kAxisGrey);
    p.Line(-300, 100, 300, 100, kAxisGrey);
    p.Line(-300, -100, -300, 100, kAxisGrey);
    p.Line(300, -100, 300, 100, kAxisGrey);
    const QColor red(255, 0, 0);
    p.Line(-3, 70, 3, 70, red);
    p.Line(-3, 100, 3, 100, red);
    p.Line(-210, 2, -210, -2, red);
    p.Line(-300, 2, -300, -2, red);
    const double m = Largest(
        z, [](const ZonalTables::Slot& s) -> auto& { return s.tsa; }, 0, 41);
    // Values the labels cannot show (rounding noise) draw flat curves, on a
    // scale of two units of their last decimal (the 0.7 tick reads one).
    const double scale = LabelledRange(m, kScaleDecimals, 0, 0.7);
    // Aberration per vertical unit. With a scale of 0.02 it is 0.0002, so a value of 0.014 is
    // drawn at 70, level with the 0.7 tick.
    const double unit = scale / 100;
    // Each value beside its tick, each zone under its tick, the name of
    // the axis under its right end.
    PrintAligned(p, 0, 100, Decimals(scale, kScaleDecimals), Qt::AlignLeft | Qt::AlignVCenter);
    PrintAligned(p, 0, 70, Decimals(0.7 * scale, kScaleDecimals), Qt::AlignLeft | Qt::AlignVCenter);
    PrintAligned(p, -300, -2, QStringLiteral("100"), Qt::AlignHCenter | Qt::AlignTop);
    PrintAligned(p, -210, -2, QStringLiteral("70"), Qt::AlignHCenter | Qt::AlignTop);
    PrintAligned(p, 300, 0, QStringLiteral("%Zone"), Qt::AlignRight | Qt::AlignTop);
    for (int k = 1; k <= 6; ++k) {
        const ZonalTables::Slot& slot = z.slot(k);
        if (!slot.traced) continue;
        const QColor own = ColorFromRgb(StoredWavelengthColour(d, k));
        const auto& t = slot.tsa;
        // The table holds the two pupil halves one after the other: entries from 0 run outward
        // from the centre to the right, entries from 21 run outward to the left. For j = 1 the
        // right segment joins entries 0 and 1, the left one entries 21 and 22.
        for (int j = 1; j <= ZonalTables::kZones; ++j) {
            const auto J = static_cast<std::size_t>(j);
            // Each half greys by its own zone's flag in this slot.
            const QColor upper = slot.vignetted[J] ? kVignettedGrey : own;
            const QColor lower = slot.vignetted[J + 21] ? kVignettedGrey : own;
            p.Line(15 * (j - 1), t[J - 1] / unit, 15 * j, t[J] / unit, upper);
            p.Line(-15 * (j - 1), t[J + 20] / unit, -15 * j, t[J + 21] / unit, lower);
        }
    }
}

void Frmabsferica::WriteSineConditionTable(const ZonalTables& z) {
    DrawingSurface& p = *pictures_[2];
    p.Scale(0, 0, 10000, 2700);
    // The columns start 1500 apart, except that the third and fourth are 1600 apart; the last has
    // 1500 to the edge at 10000. The narrowest room, 1500, is the limit in the font loop below.
    const double columns[6] = {900, 2400, 3900, 5500, 7000, 8500};
    std::array<std::array<QString, 6>, 10> values;
    QString widest;
    // Set before measuring, both to undo a smaller size left by an earlier draw and so that widest
    // is picked in the size the loop starts from. Steps of 0.25 from 7.5 reach 5.5 after at most
    // eight reductions.
    p.setFontSize(kSineTablePoints);
    for (int i = 1; i <= 10; ++i)
        for (int k = 1; k <= 6; ++k) {
            QString& v = values[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)];
            // Row i is the zone of 10 i %, which is entry 2 i of a table in 5 % steps: i = 7 reads
            // entry 14 for 70 %. The sign is turned for display. Unlike the plots, the table
            // prints all six slots, traced or not.
            v = Decimals(-z.slot(k).osc[static_cast<std::size_t>(2 * i)], 6);
            if (p.TextWidth(v) > p.TextWidth(widest)) widest = v;
        }
    // A value with a blank after it fits its column, from one column's start
    // to the next (the last one's to the edge): the font gives way, never
    // below kSmallestSineTablePoints, rather than let a value run into the
    // next or off the picture.
    for (double points = kSineTablePoints;
         points > kSmallestSineTablePoints && p.TextWidth(widest + QLatin1Char(' ')) > 1500;)
        p.setFontSize(points -= 0.25);
    for (int i = 1; i <= 10; ++i) {
        // Downward coordinates, so the 100 % row comes first at 100 and the 10 % row last at 2350.
        const double y = 2600 - 250 * i;
        p.setCurrentX(50);
        p.setCurrentY(y);
        p.Print(Whole(10 * i));
        for (int k = 1; k <= 6; ++k) {
            p.setCurrentX(columns[k - 1]);
            p.setCurrentY(y);
            p.Print(values[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)]);
        }
    }
}

void Frmabsferica::CmdText_Click() {
    // Without a successful computation there is nothing to report, and no text window is opened.
    if (!result_) return;
    const ZonalTables& z = *result_;
    const Design& d = keptDesign(); // the wavelengths of the tables' design
    FrmUniv* u = ShowTextWindow(this);
    if (!u) return;
    // A second report replaces the first rather than printing over it.
    u->clear();
    u->setHeightTwips(11500);
    if (QMdiArea* area = AreaOf(this)) {
        const double areaW = PixelsToTwips(area->viewport()->width());
        const double areaH = PixelsToTwips(area->viewport()->height());
        const QWidget* frame = parentWidget() ? parentWidget() : this;
        const double ownW = PixelsToTwips(frame->width());
        const double ownH = PixelsToTwips(frame->height());
        // Offsets the report by a third of the width and a sixth of the height that this window's
        // frame leaves free in the area. In an area 18000 wide, a frame 12120 wide gives 1960. The
        // lower bound of 0 keeps the offset from going negative when the frame is the larger.
        u->moveTwips(std::max(0.0, (areaW - ownW) / 3), std::max(0.0, (areaH - ownH) / 6));
    }
    u->setWindowTitle(QStringLiteral("Sperical Aberration Data Report"));
    TextPrinter& p = u->printer();
    p.Print();
    p.setBold(true);
    p.Print({Zone(), Zone(), "LONGITUDINAL SPHERICAL ABERRATION"});
    p.setBold(false);
    p.Print();
    std::vector<PrintItem> wavelengths{"  WaveLength "};
    for (int k = 1; k <= 6; ++k) {
        wavelengths.push_back(Zone());
        wavelengths.emplace_back(StrSingle(d.Wavelength[k]) + " ");
    }
    p.Print(wavelengths);
    p.Print({Zone(), "% Zone"});
    // Prints one line at height y in twips: the zone label, then the given entry for every slot.
    // The pointer to member selects lsa or tsa, so both reports share this code.
    auto row = [&p, &z](double y, int label, int entry,
                        ZonalTables::Table ZonalTables::Slot::*table) {
        p.setPositionTwips(0, y);
        std::vector<PrintItem> items{Zone(), Plain(label)};
        for (const ZonalTables::Slot& s : z.perSlot) {
            items.push_back(Zone());
            items.push_back(Fixed((s.*table)[static_cast<std::size_t>(entry)], 4));
        }
        p.Print(items, true);
    };
    // Runs from 100 % at 950 twips down to 5 % at 3800, which leaves the next title at 4200 clear.
    // Entry 0, the centre, is not listed.
    for (int i = 20; i >= 1; --i)
        row(800 + 150 * (21 - i), 5 * i, i, &ZonalTables::Slot::lsa);
    p.Print();
    p.setBold(true);
    p.setPositionTwips(0, 4200);
    p.Print({Zone(), Zone(), "TRANSVERSAL SPHERICAL ABERRATION"});
    p.setBold(false);
    p.Print({Zone(), "% Zone"});
    for (int i = 41; i >= 1; --i) {
        // Labels run from 100 at 4600 twips to -100 at 10600, within the window height of 11500. A
        // positive label reads entries 1 to 20; zero and below read the other half from entry 21,
        // so 0 gives entry 21, -35 gives 28 and -100 gives 41.
        const int label = 5 * (i - 21);
        const int entry = label > 0 ? label / 5 : 21 - label / 5;
        row(7600 + 150 * (21 - i), label, entry, &ZonalTables::Slot::tsa);
    }
    u->canvas()->Refresh();
    // The tables are those of the plots, marked when they are.
    u->showsCommit(shownCommit());
}

} // namespace voran
