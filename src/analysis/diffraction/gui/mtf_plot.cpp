/*
 * Draws MTF plots in two stages: a builder turns a diffraction or geometric result into
 * MtfPlotData, and DrawMtfPlot draws that without knowing which computation it came from. The
 * builders choose different x units, the sample index or the frequency itself, but both put the
 * cut-off at axisEnd. Ticks at fractions of axisEnd therefore match labels at the same fractions
 * of the cut-off.
 */
#include "analysis/diffraction/gui/mtf_plot.h"

#include <QFont>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"

namespace voran {

QPushButton* MakeMtfPlotButton(QWidget* parent, const QString& text, double left, double top,
                               double width, double height) {
    auto* b =
        MakeControl<QPushButton>(parent, QStringLiteral("Command1"), left, top, width, height);
    b->setText(text);
    b->setFont(CarriedFont(u"Arial Black", 9.75));
    return b;
}

namespace {

// More steps than this add nothing a picture can show.
constexpr int kMaxIdealSteps = 1000;

// Labels at the ends of the axes are kept inside the picture.
void Text(DrawingSurface& p, double x, double y, const char* text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.PrintInside(QString::fromLatin1(text));
}

void Curve(DrawingSurface& p, const std::vector<MtfPlotPoint>& curve, const QColor& colour) {
    // Starting at 1 means an empty or one-point curve draws nothing.
    for (std::size_t i = 1; i < curve.size(); ++i)
        p.Line(curve[i - 1].x, curve[i - 1].y, curve[i].x, curve[i].y, colour);
}

} // namespace

void DrawMtfPlot(DrawingSurface& p, const MtfPlotData& data, MtfPlotStyle style, bool labels,
                 double roomBelow) {
    const double w = data.axisEnd;
    const bool field = style == MtfPlotStyle::Field;
    if (field) {
        // The plot's 1.25 units over what the room below leaves of the height.
        const double h = p.height();
        // Example: a picture 360 high with roomBelow 60 gives 1.25 * 60 / 300 = 0.25, so the scale
        // spans 1.5 units and its lowest 0.25 are exactly 60 pixels. A room as large as the
        // picture would divide by zero or turn the scale over, so it is ignored.
        const double below =
            roomBelow > 0 && roomBelow < h ? 1.25 * roomBelow / (h - roomBelow) : 0;
        p.Scale(-0.07 * w, 1.1, 1.07 * w, -0.15 - below);
        p.Box(0, 1, w, 0);
    } else {
        p.Line(0, 1, 0, 0);
        p.Line(0, 0, w, 0);
    }
    constexpr double kSteps[4] = {0.2, 0.4, 0.6, 0.8};
    for (const double v : kSteps)
        p.Line(0, v, w / 60, v);
    if (labels) {
        struct Label {
            float y;
            const char* text;
        };
        constexpr Label kModulation[5] = {
            {0.023f, "0"}, {0.23f, "0.2"}, {0.43f, "0.4"}, {0.63f, "0.6"}, {0.83f, "0.8"}};
        // labelX is negative, left of the axis. With labelX -5 the through-focus labels start at
        // -6, and the shorter "1" at -3.
        const double x = field ? data.labelX : 1.2 * data.labelX;
        for (const Label& l : kModulation)
            Text(p, x, l.y, l.text);
        if (field)
            Text(p, data.labelX, 1.03f, "1");
        else
            Text(p, 0.6 * data.labelX, 1.03f, "1");
    }
    for (const double f : kSteps)
        p.Line(f * w, 0, f * w, -0.02);
    if (labels) {
        // The tick is placed in plot units and its text in cycles/mm: with axisEnd 32 and cut-off
        // 500, the tick for 0.4 is at x = 12.8 and reads 200.0. The label starts 0.02 of the axis
        // further left.
        for (const double f : kSteps)
            Text(p, (f - 0.02) * w, -0.02, FixedText(data.cutoff * f, 1).c_str());
        Text(p, 0.98 * w, field ? -0.02 : -0.01, FixedText(data.cutoff, 1).c_str());
        if (field)
            Text(p, 0.01 * w, -0.02, "FREQ. ");
        else
            Text(p, 1.09 * w, -0.08, "(Cycles/mm.)");
    }
    // Later curves cover earlier ones, so the ideal curve stays visible where they coincide.
    Curve(p, data.tangential, QBColor(12));
    Curve(p, data.sagittal, QBColor(9));
    Curve(p, data.ideal, QBColor(0));
    p.Refresh();
}

namespace {

// The ideal curve from 0 to the cut-off at x = axisEnd: whole cycles/mm, or
// even steps for a cut-off beyond the limit.
std::vector<MtfPlotPoint> IdealCurve(double axisEnd, double cutoff) {
    std::vector<MtfPlotPoint> ideal;
    // Written as a negation so that NaN is rejected too; the division by the cut-off below needs a
    // positive, finite value.
    if (!(cutoff > 0) || !std::isfinite(cutoff)) return ideal;
    const bool whole = cutoff <= kMaxIdealSteps;
    // A cut-off of 250.5 gives points at 0 to 250 and then the end point; one of 2500 gives 1000
    // steps of 2.5. Even a cut-off below 1 yields the point at 0, so ideal.back() exists.
    const int steps = whole ? static_cast<int>(std::floor(cutoff)) : kMaxIdealSteps;
    const double step = whole ? 1.0 : cutoff / kMaxIdealSteps;
    for (int k = 0; k <= steps; ++k) {
        const double f = k * step;
        ideal.push_back({axisEnd * f / cutoff, DiffLimitMtf(f, cutoff)});
    }
    // The curve meets the axis at the cut-off itself.
    if (ideal.back().x < axisEnd) ideal.push_back({axisEnd, 0});
    return ideal;
}

} // namespace

MtfPlotData DiffractionMtfPlot(const DiffractionMtfResult& r) {
    MtfPlotData d;
    const int w = r.axisSamples();
    d.axisEnd = w;
    d.cutoff = r.cutoff;
    // For 32 axis samples this is -0.05 * 31 = -1.55, in sample units.
    d.labelX = -0.05 * (w - 1);
    for (std::size_t i = 0; i < r.tangential.size(); ++i)
        d.tangential.push_back({static_cast<double>(i), r.tangential[i]});
    for (std::size_t i = 0; i < r.sagittal.size(); ++i)
        d.sagittal.push_back({static_cast<double>(i), r.sagittal[i]});
    d.ideal = IdealCurve(w, r.cutoff);
    return d;
}

MtfPlotData GeometricMtfPlot(const GeometricMtfResult& r) {
    MtfPlotData d;
    // Without a usable cut-off the axis still gets a width of 1, so the scale does not collapse;
    // IdealCurve then returns no points.
    d.axisEnd = r.cutoff > 0 && std::isfinite(r.cutoff) ? r.cutoff : 1;
    d.cutoff = r.cutoff;
    d.labelX = -0.05 * d.axisEnd;
    d.tangential.push_back({0, 1});
    d.sagittal.push_back({0, 1});
    // The index runs over the frequencies, so both modulation lists must be at least as long.
    for (std::size_t i = 0; i < r.frequencies.size(); ++i) {
        d.tangential.push_back({r.frequencies[i], r.tangential[i]});
        d.sagittal.push_back({r.frequencies[i], r.sagittal[i]});
    }
    d.ideal = IdealCurve(d.axisEnd, r.cutoff);
    return d;
}

} // namespace voran
