#include "analysis/sweeps/gui/sweep_results.h"

#include <QPlainTextEdit>
#include <QProgressBar>

#include "common/number_text.h"
#include "platform/drawing_surface.h"

namespace voran {

namespace {

const QColor kGrid(210, 210, 210);
const QColor kCurve(0, 0, 255);

QString Q(const std::string& s) { return QString::fromStdString(s); }

void TextAt(DrawingSurface* p, double x, double y, const QString& text) {
    p->setCurrentX(x);
    p->setCurrentY(y);
    p->Print(text, false);
}

} // namespace

void ShowSweepResults(DrawingSurface* p, QPlainTextEdit* table, QProgressBar* progress,
                      const SweepPlotInput& in, const std::function<QColor(float)>& colourAt) {
    if (progress) progress->hide();
    const SweepPlotLayout l = LayOutSweepPlot(in);
    const std::vector<float> x = SweepAbscissae(in);
    const double x0 = in.x0, x1 = in.x1, mx = l.mx, my = l.my;
    const bool wavelength = IsWavelengthKind(in.kind);
    const bool strehl = IsStrehlKind(in.kind);
    const bool focus = IsFocusKind(in.kind);

    p->Cls();
    p->setDrawWidth(1);
    p->setFontBold(false);
    p->setForeColor(Qt::black);
    p->Scale(l.left, l.top, l.right, l.bottom);
    p->Line(x0, l.gridLow, x0, l.gridHigh, kGrid);
    p->Line(x1, l.gridLow, x1, l.gridHigh, kGrid);
    for (const double gx : l.gridX)
        p->Line(gx, l.gridLow, gx, l.gridHigh, kGrid);
    // The focus sweep marks the typed image distance.
    if (focus) p->Line(0, l.gridLow, 0, l.gridHigh, Qt::black);
    for (const double y : l.gridY) {
        p->Line(x0, y, x1, y, kGrid);
        if (strehl)
            TextAt(p, x0 - mx, y + 0.02, Q(PlainDouble(y)));
        else
            TextAt(p, x0 - (wavelength ? 1.0 : 0.8) * mx, y + 0.3 * my, Q(FixedText(y, 3)));
    }
    for (const double y : l.extraGridY)
        p->Line(x0, y, x1, y, kGrid);
    // The diffraction limit: RMS 0.072 waves, or Strehl 0.8.
    if (in.kind == SweepKind::RmsVsWavelength) {
        p->Line(x0, 0.072, x1, 0.072, QColor(10, 10, 10));
        TextAt(p, x1, 0.072, QStringLiteral("Diffr.L."));
    } else if (in.kind == SweepKind::StrehlVsWavelength) {
        p->Line(x0, 0.8, x1, 0.8, QColor(10, 10, 10));
        TextAt(p, x1, 0.82, QStringLiteral("Dif.L"));
    }

    p->setFontBold(true);
    p->setForeColor(Qt::black);
    const double third = x0 + (x1 - x0) / 3;
    switch (in.kind) {
    case SweepKind::RmsVsField:
    case SweepKind::StrehlVsField: {
        const bool s = strehl;
        TextAt(p, x0 - mx, s ? 1.05 : l.rMax + my, s ? QStringLiteral("STREHL") : QStringLiteral("RMS"));
        TextAt(p, s ? x1 / 3 : third, s ? 1.03 : l.rMax + 0.4 * my,
               QStringLiteral("<<<<<    Field Range    >>>>>"));
        const double at = s ? 0.39 : l.rMin - 0.3 * my;
        TextAt(p, 0, at, QStringLiteral("0"));
        for (const double f : {0.25, 0.5, 0.75})
            TextAt(p, f * in.x1, at, Q(FixedText(static_cast<float>(f * in.x1), 3)));
        TextAt(p, in.x1, at, Q(PlainSingle(in.x1)));
        break;
    }
    case SweepKind::RmsVsFocus:
        TextAt(p, x0 - mx, l.rMax + my, QStringLiteral("RMS"));
        TextAt(p, third, l.rMax + my, QStringLiteral("<<<<   Focus Range  >>>>>"));
        TextAt(p, x0, l.rMin, Q(PlainSingle(in.x0)));
        TextAt(p, x1, l.rMin, Q(PlainSingle(in.x1)));
        TextAt(p, x0 / 2, l.rMin,
               QStringLiteral("-defocus  <-----  ") + Q(FixedText(in.bfl, 3)) +
                   QStringLiteral("  -----> + defocus"));
        break;
    case SweepKind::RmsVsWavelength:
        TextAt(p, x0 - mx, l.rMax + my, QStringLiteral("RMS"));
        TextAt(p, third, 0, QStringLiteral("<<<<<  WaveLength Range  >>>>>>"));
        TextAt(p, x1, 0, Q(PlainSingle(in.x1)));
        TextAt(p, x0 - 0.1 * mx, 0, Q(PlainSingle(in.x0)));
        break;
    case SweepKind::StrehlVsFocus:
        TextAt(p, x0 - mx, 1.05, QStringLiteral("STREHL"));
        TextAt(p, third, 1.03, QStringLiteral("<<<<<  Focus Range  >>>>>>"));
        TextAt(p, x0, 0.39, Q(PlainSingle(in.x0)));
        TextAt(p, x1, 0.39, Q(PlainSingle(in.x1)));
        TextAt(p, x0 + (x1 - x0) / 4, 0.39,
               QStringLiteral("-defocus  <<<<<  ") + Q(FixedText(in.bfl, 3)) +
                   QStringLiteral("  >>>>> + defocus"));
        break;
    case SweepKind::StrehlVsWavelength:
        TextAt(p, x0 - mx, 1.05, QStringLiteral("STREHL"));
        TextAt(p, third, 0.39, QStringLiteral("<<<  W.L. Range  >>>"));
        TextAt(p, x0, 0.39, Q(PlainSingle(in.x0)));
        TextAt(p, x1 - mx, 0.39, Q(PlainSingle(in.x1)));
        break;
    }
    p->setFontBold(false);

    p->setDrawWidth(wavelength ? 2 : 1);
    for (std::size_t k = 0; k + 1 < x.size(); ++k) {
        const QColor c = wavelength && colourAt ? colourAt(x[k]) : kCurve;
        p->Line(x[k], in.values[k], x[k + 1], in.values[k + 1], c);
    }
    p->Refresh();

    if (table) {
        QString text;
        for (const std::string& line : SweepTableLines(in))
            text += Q(line) + QLatin1Char('\n');
        table->setPlainText(text);
        table->repaint();
    }
}

} // namespace voran
