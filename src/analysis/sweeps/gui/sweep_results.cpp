#include "analysis/sweeps/gui/sweep_results.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <algorithm>

#include "common/number_text.h"
#include "platform/drawing_surface.h"
#include "platform/plot_labels.h"

namespace voran {

namespace {

const QColor kGrid(210, 210, 210);
const QColor kCurve(0, 0, 255);

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A text under the frame, centred on its place along the swept quantity.
struct BottomLabel {
    double x;
    QString text;
};

} // namespace

void ShowSweepResults(DrawingSurface* p, QPlainTextEdit* table, QProgressBar* progress,
                      const SweepPlotInput& in, const std::function<QColor(float)>& colourAt) {
    if (progress) progress->hide();
    const SweepPlotLayout l = LayOutSweepPlot(in);
    const std::vector<float> x = SweepAbscissae(in);
    const double x0 = in.x0, x1 = in.x1;
    const bool wavelength = IsWavelengthKind(in.kind);
    const bool strehl = IsStrehlKind(in.kind);
    const bool focus = IsFocusKind(in.kind);

    // The texts first, so that the frame leaves them room in this font.
    std::vector<QString> valueLabels;
    for (const double y : l.gridY)
        valueLabels.push_back(strehl ? Q(PlainDouble(y)) : Q(FixedText(y, kSweepValueDecimals)));
    const QString axisTitle = strehl ? QStringLiteral("STREHL") : QStringLiteral("RMS");
    QString rangeTitle, diffractionLimit;
    double limit = 0;
    std::vector<BottomLabel> bottom;
    switch (in.kind) {
    case SweepKind::RmsVsField:
    case SweepKind::StrehlVsField:
        rangeTitle = QStringLiteral("<<<<<    Field Range    >>>>>");
        bottom.push_back({0, QStringLiteral("0")});
        for (const double f : {0.25, 0.5, 0.75})
            bottom.push_back({f * in.x1, Q(FixedText(static_cast<float>(f * in.x1), 3))});
        bottom.push_back({in.x1, Q(PlainSingle(in.x1))});
        break;
    case SweepKind::RmsVsFocus:
    case SweepKind::StrehlVsFocus: {
        const bool rms = in.kind == SweepKind::RmsVsFocus;
        rangeTitle = rms ? QStringLiteral("<<<<   Focus Range  >>>>>")
                         : QStringLiteral("<<<<<  Focus Range  >>>>>>");
        bottom.push_back({x0, Q(PlainSingle(in.x0))});
        bottom.push_back({(x0 + x1) / 2, (rms ? QStringLiteral("-defocus  <-----  ")
                                              : QStringLiteral("-defocus  <<<<<  ")) +
                                             Q(FixedText(in.bfl, 3)) +
                                             (rms ? QStringLiteral("  -----> + defocus")
                                                  : QStringLiteral("  >>>>> + defocus"))});
        bottom.push_back({x1, Q(PlainSingle(in.x1))});
        break;
    }
    case SweepKind::RmsVsWavelength:
    case SweepKind::StrehlVsWavelength: {
        const bool rms = in.kind == SweepKind::RmsVsWavelength;
        bottom.push_back({x0, Q(PlainSingle(in.x0))});
        bottom.push_back({(x0 + x1) / 2, rms ? QStringLiteral("<<<<<  WaveLength Range  >>>>>>")
                                             : QStringLiteral("<<<  W.L. Range  >>>")});
        bottom.push_back({x1, Q(PlainSingle(in.x1))});
        diffractionLimit = rms ? QStringLiteral("Diffr.L.") : QStringLiteral("Dif.L");
        limit = rms ? 0.072 : 0.8;
        break;
    }
    }

    // Ends that coincide have no range to label: both labels would stand on
    // the one line, over the title between them, so only the title stays
    // (the table lists the value).
    const bool narrow = x0 == x1;
    if (narrow && bottom.size() > 2) bottom = {bottom[1]};

    p->Cls();
    p->setDrawWidth(1);
    p->setFontBold(true); // the widest the titles and labels get
    double widestValue = 0;
    for (const QString& t : valueLabels)
        widestValue = std::max(widestValue, TextWidthPixels(*p, t));
    const double line = LineHeightPixels(*p), gap = kLabelGap;
    const double firstHalf = TextWidthPixels(*p, bottom.front().text) / 2;
    const double lastHalf = TextWidthPixels(*p, bottom.back().text) / 2;
    const double limitWidth =
        diffractionLimit.isEmpty() ? 0 : TextWidthPixels(*p, diffractionLimit) + 2 * gap;
    // Titles on the top line, the value labels left of the frame, the
    // abscissa under it; the Strehl frame keeps its fixed 0.35 to 1.0.
    const double top = strehl ? 1.0 : l.gridHigh, low = strehl ? 0.35 : l.gridLow;
    const QMarginsF margins(std::max(widestValue + 2 * gap, firstHalf + gap), line * 1.5 + 3 * gap,
                            std::max({lastHalf + gap, limitWidth, 3 * gap}), line * 1.5 + 3 * gap);
    // Ends that coincide take the layout's widened box.
    const bool flat = top == low;
    ScaleInside(*p, narrow ? l.left : x0, flat ? l.top : top, narrow ? l.right : x1,
                flat ? l.bottom : low, margins);
    p->setFontBold(false);
    p->setForeColor(Qt::black);
    p->Line(x0, l.gridLow, x0, l.gridHigh, kGrid);
    p->Line(x1, l.gridLow, x1, l.gridHigh, kGrid);
    for (const double gx : l.gridX)
        p->Line(gx, l.gridLow, gx, l.gridHigh, kGrid);
    // The focus sweep marks the typed image distance.
    if (focus) p->Line(0, l.gridLow, 0, l.gridHigh, Qt::black);
    for (std::size_t k = 0; k < l.gridY.size(); ++k) {
        const double y = l.gridY[k];
        p->Line(x0, y, x1, y, kGrid);
        PrintAligned(*p, x0, y, valueLabels[k], Qt::AlignRight | Qt::AlignVCenter);
    }
    for (const double y : l.extraGridY)
        p->Line(x0, y, x1, y, kGrid);
    // The diffraction limit: RMS 0.072 waves, or Strehl 0.8; over a curve
    // far below it the line lies above the picture, and so does its name.
    if (!diffractionLimit.isEmpty()) {
        p->Line(x0, limit, x1, limit, QColor(10, 10, 10));
        PrintMarkLabel(*p, x1, limit, diffractionLimit, Qt::AlignLeft | Qt::AlignVCenter);
    }

    p->setFontBold(true);
    p->setForeColor(Qt::black);
    PrintAligned(*p, p->ScaleLeft(), p->ScaleTop(), axisTitle, Qt::AlignLeft | Qt::AlignTop);
    if (!rangeTitle.isEmpty())
        PrintAligned(*p, (x0 + x1) / 2, p->ScaleTop(), rangeTitle, Qt::AlignHCenter | Qt::AlignTop);
    for (const BottomLabel& b : bottom)
        PrintAligned(*p, b.x, low, b.text, Qt::AlignHCenter | Qt::AlignTop, line / 2 + gap);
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
