/*
 * Plots the ray-intercept error across the pupil for three field points, each with a tangential
 * and a sagittal fan and one coloured curve per defined wavelength. An update rewrites the
 * wavelength legend, then computes the fans from the typed focus and field curvature radius;
 * AutoFocus works on the focus box first and then takes the same path. A successful run keeps the
 * result together with the design it came from, and resizing repaints from that pair without
 * tracing. A failed run keeps only its reason, which resizing shows again.
 */
#include "analysis/aberrations/gui/ray_fan_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "analysis/plot_range.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "spectrum/wavelength_table.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The fan values beside the vertical ticks, mm.
constexpr int kFanLabelDecimals = 5;

double Number(const QLineEdit* box) { return Val(box->text().toStdString()); }

void PrintAt(DrawingSurface* s, double x, double y, const QString& text) {
    s->setCurrentX(x);
    s->setCurrentY(y);
    s->Print(text);
}

void PlotFans(DrawingSurface* p, const std::array<RayFan, kMaxWavelengths>& fans, const Design& d,
              const QString& axisText) {
    p->Cls();
    // The plot has its own units: the pupil runs from -300 to 300 and the fan values from -100 to
    // 100, with a margin of 10 on each side. The ticks at 70 and -210 mark 0.7 of the half axes,
    // since 0.7 * 300 = 210.
    p->Scale(-310, 110, 310, -110);
    const QColor frame(192, 192, 192), ticks(255, 0, 0), vignetted(230, 230, 230);
    p->Line(-300, 0, 300, 0, frame);
    p->Line(0, -100, 0, 100, frame);
    p->Line(-300, -100, 300, -100, frame);
    p->Line(-300, 100, 300, 100, frame);
    p->Line(-300, -100, -300, 100, frame);
    p->Line(300, -100, 300, 100, frame);
    p->Line(-3, 70, 3, 70, ticks);
    p->Line(-3, 100, 3, 100, ticks);
    p->Line(-210, 2, -210, -2, ticks);
    p->Line(-300, 2, -300, -2, ticks);

    // Every slot's largest value, defined or not (an undefined one is 0).
    double m = 0;
    // One maximum over all slots gives the wavelengths of a plot a common scale, so their curves
    // can be compared. Each plot finds its own, so heights in different plots cannot be compared
    // without the labels.
    for (const RayFan& f : fans)
        for (double v : f.value)
            m = std::max(m, std::abs(v));
    // A fan the labels cannot show (rounding noise, or nothing) lies on the
    // axis, its scale two units of their last decimal, so the 0.7 tick reads
    // one; the labels give the values at the two ticks.
    const double scale = LabelledRange(m, kFanLabelDecimals, 0, 0.7);
    // Millimetres per plot unit, so a value equal to scale is drawn at 100. With a scale of 0.05,
    // u is 0.0005: a value of 0.02 lies at 40, and the tick at 70 stands for 0.035.
    const double u = scale / 100;
    PrintAt(p, 0, 109, Q(FixedText(scale, kFanLabelDecimals)));
    PrintAt(p, 0, 75, Q(FixedText(0.7 * scale, kFanLabelDecimals)));
    PrintAt(p, -300, 0, QStringLiteral("100"));
    PrintAt(p, -210, 0, QStringLiteral("70"));
    PrintAt(p, 250, 0, axisText);

    for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
        // An undefined slot has no curve, though its zeros took part in the maximum. Slots count
        // from 1 and the fans from 0, hence the slot - 1 below.
        if (!WavelengthSlotDefined(d, slot)) continue;
        const RayFan& f = fans[static_cast<std::size_t>(slot - 1)];
        const QColor colour = ColorFromRgb(StoredWavelengthColour(d, slot));
        // Each segment greys with the ray it runs to, on its own half.
        double x = 0;
        // Elements 0 to 10 hold one half of the pupil and 11 to 21 the other, both running
        // outwards, so 0 and 11 both lie at the centre. Step 1 joins 0 to 1 and 11 to 12; step 10
        // joins 9 to 10 and 20 to 21 and ends at 300 and -300.
        for (std::size_t k = 1; k <= 10; ++k) {
            p->Line(x, f.value[k - 1] / u, x + 30, f.value[k] / u,
                    f.vignetted[k] ? vignetted : colour);
            p->Line(-x, f.value[k + 10] / u, -(x + 30), f.value[k + 11] / u,
                    f.vignetted[k + 11] ? vignetted : colour);
            x += 30;
        }
    }
    p->Refresh();
}

} // namespace

// The horizontal axis names the pupil direction its fan runs along.
void PlotFanY(DrawingSurface* surface, const RayFanResult& r, const Design& d) {
    PlotFans(surface, r.tangential, d,
             QStringLiteral("%") + QString::fromLatin1(AxisName(r.axes.tangential, "T")));
}

void PlotFanX(DrawingSurface* surface, const RayFanResult& r, const Design& d) {
    PlotFans(surface, r.sagittal, d,
             QStringLiteral("%") + QString::fromLatin1(AxisName(r.axes.sagittal, "S")));
}

FrmRayFan::FrmRayFan(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmRayFan"), QStringLiteral("Ray-Intercept Curves"), parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(10900, 7300);

    auto* frame1 = MakeControl<QGroupBox>(b, QStringLiteral("Frame1"), 480, 0, 3255, 1335);
    MakeCaption(frame1, QStringLiteral("Label1"), QStringLiteral("Actual  B. F. L."), 120, 200,
                1600, 255);
    Text1_ = MakeControl<QLineEdit>(frame1, QStringLiteral("Text1"), 1800, 160, 1300, 300);
    MakeCaption(frame1, QStringLiteral("Label2"), QStringLiteral("Reference  B. F. L."), 120, 560,
                1600, 255);
    Label3_ = MakeControl<QLabel>(frame1, QStringLiteral("Label3"), 1800, 520, 1300, 300);
    Label3_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MakeCaption(frame1, QStringLiteral("Label4"), QStringLiteral("Field Curv. Radius"), 120, 920,
                1600, 255);
    Text2_ = MakeControl<QLineEdit>(frame1, QStringLiteral("Text2"), 1800, 880, 1300, 300);
    Text2_->setText(QStringLiteral("0"));

    auto* update = MakeControl<QPushButton>(b, QStringLiteral("Command1"), 3960, 675, 2475, 435);
    update->setText(QStringLiteral("Update  Ray-Intercept "));
    auto* focus = MakeControl<QPushButton>(b, QStringLiteral("Command2"), 6720, 675, 1395, 435);
    focus->setText(QStringLiteral("AutoFocus"));
    Label17_ = MakeControl<QLabel>(b, QStringLiteral("Label17"), 3840, 0, 6975, 300);
    MakeCaption(b, QStringLiteral("Label16"), QStringLiteral("Wave Lengths"), 9000, 300, 1500, 255);
    // Label10 to Label15 fill two columns of three, downwards first: k = 4 gives Label14 in the
    // right column at 600 + 240 * 1 = 840.
    for (int k = 0; k < 6; ++k)
        legend_[static_cast<std::size_t>(k)] =
            MakeControl<QLabel>(b, QStringLiteral("Label%1").arg(10 + k), k < 3 ? 8880 : 9780,
                                600 + 240 * (k % 3), 900, 240);
    MakeCaption(b, QStringLiteral("Label5"), QStringLiteral("On  Axis"), 1800, 1500, 1200, 255);
    MakeCaption(b, QStringLiteral("Label6"), QStringLiteral("0.7 Field"), 5100, 1500, 1200, 255);
    MakeCaption(b, QStringLiteral("Label7"), QStringLiteral("Full Field"), 8500, 1500, 1200, 255);
    // The row captions read down their narrow column, one letter to a line
    // whatever the font: a wrap at the column's width would put two
    // letters on a line wherever two fit.
    const auto column = [](const QString& spaced) {
        // Some captions have double blanks; skipping the empty parts keeps them from becoming
        // blank lines.
        return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
    };
    for (auto [name, text, top] : {std::tuple{"Label8", "T A N G E N T  I  A L", 1860},
                                   std::tuple{"Label9", "S A G I  T T A L", 4560}})
        MakeCaption(b, QString::fromLatin1(name), column(QString::fromLatin1(text)), 140, top, 255,
                    2630)
            ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Picture1..6: the sagittal plot under the tangential one, per column.
    const double left[3] = {480, 3920, 7280}, width[3] = {3370, 3270, 3370};
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 2; ++row) {
            // The upper picture of a column gets the even number: column 0 has Picture2 above
            // Picture1, column 2 has Picture6 above Picture5. plot() relies on this numbering.
            const int n = 2 * c + (row == 0 ? 2 : 1);
            auto* p = MakeControl<DrawingSurface>(b, QStringLiteral("Picture%1").arg(n), left[c],
                                                  row == 0 ? 1860 : 4560, width[c], 2630);
            p->setBackColor(Qt::white);
            p->setFontName(QStringLiteral("MS Sans Serif"));
            p->setFontSize(8.25);
            pictures_[static_cast<std::size_t>(n - 1)] = p;
        }
    selectAllOnFocus(Text1_);
    selectAllOnFocus(Text2_);
    connect(update, &QPushButton::clicked, this, &FrmRayFan::Command1_Click);
    connect(focus, &QPushButton::clicked, this, &FrmRayFan::Command2_Click);

    // Load.
    const Design& d = sheet_.design();
    followReferenceFocus(d, Text1_, ZeroFocus::Vertex);
    showReferenceFocus(Label3_, {FocusText::Fixed, 3});
    fillReferenceFocus({FocusText::Fixed, 3});
    Label17_->setText(Q(d.DesignFileName));
    // The callback is the whole update, so the legend is rewritten along with the fans.
    computeAtEachSize([this] { Command1_Click(); });
}

// The inverse of the constructor's numbering, counted from 0: the tangential plot of column 1 is 2
// * 1 + 1 = 3, which is Picture4. The column must be 0, 1 or 2, as nothing checks it here.
DrawingSurface* FrmRayFan::plot(int column, bool tangential) const {
    return pictures_[static_cast<std::size_t>(2 * column + (tangential ? 1 : 0))];
}

// Only the design's file name is brought up to date here; the fans stay as they were last
// computed.
void FrmRayFan::Form_Activate() {
    const Design& d = sheet_.design();
    Label17_->setText(Q(d.DesignFileName));
}

void FrmRayFan::Form_Resize() {
    if (result_) {
        // The kept design, not the sheet's present one, supplies the defined slots and colours, so
        // the repainted curves match the fans even if the sheet has been edited since. Before the
        // first run neither branch applies.
        const Design& d = keptDesign();
        for (int c = 0; c < 3; ++c) {
            PlotFanY(plot(c, true), (*result_)[static_cast<std::size_t>(c)], d);
            PlotFanX(plot(c, false), (*result_)[static_cast<std::size_t>(c)], d);
        }
    } else if (!failure_.isEmpty()) {
        ShowComputationFailure(plot(0, true), failure_);
    }
}

void FrmRayFan::Command1_Click() {
    const Design& d = sheet_.design();
    // Undefined slots are blanked, so a wavelength removed since the last update leaves the
    // legend. This happens before the trace, so the legend follows the design even when the trace
    // then fails.
    for (int slot = 1; slot <= 6; ++slot) {
        QLabel* l = legend_[static_cast<std::size_t>(slot - 1)];
        if (!WavelengthSlotDefined(d, slot)) {
            l->clear();
            continue;
        }
        l->setText(Q(PlainSingle(d.Wavelength[slot])));
        SetCaptionColour(l, ColorFromRgb(StoredWavelengthColour(d, slot)));
    }
    RunRayFan();
}

void FrmRayFan::Command2_Click() {
    // A failed focusing has said why; the box and the plots stay.
    if (!RunGeometricAutoFocus(sheet_.design(), {true, false, false, false, false, false}, Text1_))
        return;
    // The full update reads the focus back from Text1_, so the plots show the focus that stands in
    // the box.
    Command1_Click();
}

// The typed focus is narrowed to single precision before the trace, while the field curvature
// radius stays a double.
void FrmRayFan::RunRayFan() {
    markUpToDate(); // a failure clears the pictures: nothing older is left
    const Design& d = sheet_.design();
    try {
        // All three field points before any plot, so a failure leaves no
        // mixture of new and old fans.
        const auto columns = ComputeRayFanColumns(
            d, ReadFieldAngles(sheet_), static_cast<float>(Number(Text1_)), Number(Text2_));
        result_ = columns;
        failure_.clear();
        // Kept for Form_Resize, which needs the design that belongs to result_; the two must be
        // replaced together.
        keepDesign(d);
        for (int c = 0; c < 3; ++c) {
            PlotFanY(plot(c, true), columns[static_cast<std::size_t>(c)], d);
            PlotFanX(plot(c, false), columns[static_cast<std::size_t>(c)], d);
        }
    } catch (const std::exception& e) {
        // An empty result_ sends Form_Resize to its failure branch; otherwise a resize would bring
        // the old fans back.
        result_.reset();
        failure_ = QString::fromUtf8(e.what());
        // All six plots are emptied, and only then is the note put in the upper left one, where
        // clearing can no longer remove it.
        for (DrawingSurface* p : pictures_) {
            p->Cls();
            p->Refresh();
        }
        ShowComputationFailure(plot(0, true), e);
    }
}

} // namespace voran
