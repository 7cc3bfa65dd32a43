#include "wizards/objectives/gui/zonal_check_view.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "analysis/plot_range.h"
#include "common/number_text.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"
#include "platform/plot_labels.h"
#include "platform/text_printer.h"
#include "platform/twips.h"

namespace voran {

ZonalCheckStyle ObjectiveCheckStyle() {
    return {{7, 21, 34, 53}, false, QStringLiteral("100%Zone"), {2, 9, 12}};
}

ZonalCheckStyle MaksutovCheckStyle() {
    return {{10, 25, 38, 1},
            true,
            QStringLiteral("100%Zone            LONG.SPHER.ABERR."),
            {2, 4, 12},
            {QStringLiteral("(WL1)"), QStringLiteral("(WL2)"), QStringLiteral("(WL3)"),
             QStringLiteral(" O S C")}};
}

QString CheckFailureText(const PredesignCheckResult& r) {
    QString where = r.failedSurface > 0 ? QStringLiteral("at surface %1").arg(r.failedSurface)
                                        : QStringLiteral("in wavelength %1").arg(r.failedSlot);
    return QStringLiteral("No zonal check: the rays fail %1").arg(where);
}

ZonalCheckView::ZonalCheckView(DrawingSurface& table, DrawingSurface& plot, ZonalCheckStyle style,
                               DrawingSurface* heading)
    : table_(table), plot_(plot), heading_(heading), style_(std::move(style)),
      printer_(std::make_unique<TextPrinter>(table)) {
    connect(&table_, &DrawingSurface::Resized, this, [this] { Draw(); });
    connect(&plot_, &DrawingSurface::Resized, this, [this] { Draw(); });
    if (heading_) {
        headingPrinter_ = std::make_unique<TextPrinter>(*heading_);
        connect(heading_, &DrawingSurface::Resized, this, [this] { DrawHeadings(); });
        DrawHeadings();
    }
}

ZonalCheckView::~ZonalCheckView() = default;

double ZonalCheckView::tableWidthNeeded() const {
    const QFontMetricsF fm(table_.font());
    const double column = printer_->columnWidth();
    // A value at 6 decimals, with its sign, and the largest zone.
    const double value = fm.horizontalAdvance(QString::fromStdString(FixedText(-0.5, 6)));
    const double zone = fm.horizontalAdvance(QString::fromStdString(StrDouble(100)) + " ");
    double width = 0;
    for (std::size_t k = 0; k < 4; ++k)
        width = std::max(width, (style_.tabs[k] - 1) * column + (k < 3 ? value : zone));
    return width;
}

double ZonalCheckView::tableHeightNeeded() const {
    // Zone lines are 250 of the grid's 2700 rows apart, each placed at a
    // whole pixel: half a pixel more keeps every two a line apart.
    return std::ceil((std::ceil(printer_->lineHeight()) + 0.5) * 2700 / 250);
}

// The headings on their strip, each at its column's tab, as the table's
// lines are printed.
void ZonalCheckView::DrawHeadings() {
    headingPrinter_->Clear();
    std::array<std::size_t, 4> order = {0, 1, 2, 3};
    std::sort(order.begin(), order.end(),
              [this](std::size_t a, std::size_t b) { return style_.tabs[a] < style_.tabs[b]; });
    std::vector<PrintItem> items;
    for (std::size_t k : order)
        if (!style_.columnHeadings[k].isEmpty())
            items.insert(items.end(), {Tab(style_.tabs[k]), PrintItem(style_.columnHeadings[k])});
    headingPrinter_->Print(items);
    heading_->Refresh();
}

void ZonalCheckView::Show(const PredesignCheckResult& r) {
    shown_ = r;
    Draw();
}

void ZonalCheckView::Clear() {
    shown_.reset();
    Draw();
}

std::vector<QString> ZonalCheckView::tableLines() const { return printer_->lineTexts(); }

void ZonalCheckView::Draw() {
    printer_->Clear();
    plot_.Cls();
    plotTexts_.clear();
    scale_ = 0;
    if (!shown_) return;
    if (!shown_->complete) {
        DrawFailure(*shown_);
        return;
    }
    PrintTable(*shown_);
    DrawPlot(*shown_);
}

void ZonalCheckView::PrintTable(const PredesignCheckResult& r) {
    // The table's lines lie on a grid of 2700 rows, zone i at 2500 - 250 i.
    const double rowsToPixels = table_.height() / 2700.0;
    for (int i = 1; i <= kCheckZones; ++i) {
        const auto z = static_cast<std::size_t>(i);
        printer_->setPositionTwips(0, (2500 - 250 * i) * rowsToPixels * TwipsPerPixel());
        std::vector<PrintItem> items;
        if (style_.zoneFirst) items.insert(items.end(), {Tab(style_.tabs[3]), Plain(10 * i)});
        for (std::size_t s = 0; s < 3; ++s)
            items.insert(items.end(), {Tab(style_.tabs[s]), Fixed(-r.tables[s].osc[z], 6)});
        if (!style_.zoneFirst) items.insert(items.end(), {Tab(style_.tabs[3]), Plain(10 * i)});
        printer_->Print(items);
    }
}

// Each text's top-left corner at (x, y), moved just inside the picture
// where the carried font's figures would run past its edge.
void ZonalCheckView::PlotPrint(double x, double y, const QString& text) {
    PlotPrint({x, y}, {x, y}, text);
}

// A text kept at its place `at` and printed at `drawn`.
void ZonalCheckView::PlotPrint(QPointF at, QPointF drawn, const QString& text) {
    PrintAligned(plot_, drawn.x(), drawn.y(), text, Qt::AlignLeft | Qt::AlignTop, 0);
    plotTexts_.push_back({at, text});
}

// The frame from (-300, 40) to (300, 180) with room around it for the texts
// at their places, each clear of every line: the zone labels left of the
// frame, the heading above it, the axis labels under the axis's end ticks.
void ZonalCheckView::ScalePlot() {
    DrawingSurface& p = plot_;
    const double line = LineHeightPixels(p), gap = 2;
    const double zones = std::max(TextWidthPixels(p, QStringLiteral("70")),
                                  TextWidthPixels(p, QStringLiteral("50")));
    QMarginsF room(zones + 2 * gap, line + gap, gap, line + 2 * gap);
    ScaleInside(p, -300, 180, 300, 40, room);
    // The end ticks reach 2 units below the axis.
    room.setBottom(room.bottom() + std::fabs(p.ScaleY(2)));
    ScaleInside(p, -300, 180, 300, 40, room);
}

void ZonalCheckView::DrawPlot(const PredesignCheckResult& r) {
    DrawingSurface& p = plot_;
    ScalePlot();
    const QColor frame = QBColor(7), fore = p.ForeColor();
    p.Line(-300, 40, 300, 40, frame);
    p.Line(0, 40, 0, 180, frame);
    p.Line(-300, 40, -300, 38, fore);
    p.Line(300, 40, 300, 38, fore);
    p.Line(-300, 40, -300, 180, frame);
    p.Line(-300, 180, 300, 180, frame);
    p.Line(300, 180, 300, 40, frame);
    for (double x : {-150, 150, -75, 75, -225, 225})
        p.Line(x, 42, x, 40, fore);
    for (double y : {110, 124, 138, 152, 166, 180})
        p.Line(-300, y, -296, y, fore);

    // The largest |LSA| lands 295 units from the zero line; an LSA the end
    // labels cannot show (zero, or rounding noise) is drawn on the zero line
    // at a nominal scale.
    double largest = 0;
    for (std::size_t s : {1u, 0u, 2u})
        for (double v : r.tables[s].lsa)
            if (std::fabs(v) > largest) largest = std::fabs(v);
    if (ReadsAsZero(300 * largest / 295, kCheckLabelDecimals)) largest = kCheckNominalLsa;
    scale_ = largest / 295;

    // Under the axis below its ticks, the heading over the frame, the zone
    // labels at the picture's left edge.
    const double under = 38 + p.PixelsToScaleY(1), over = p.ScaleTop();
    const double edge = p.ScaleLeft();
    PlotPrint({-10, 40}, {-10, under}, QString::fromStdString(StrDouble(0)));
    PlotPrint({-300, 40}, {-300, under},
              QString::fromStdString(FixedText(-300 * scale_, kCheckLabelDecimals)));
    PlotPrint({250, 40}, {250, under},
              QString::fromStdString(FixedText(300 * scale_, kCheckLabelDecimals)));
    PlotPrint({-320, 190}, {edge, over}, style_.heading);
    PlotPrint({-320, 140}, {edge, 140}, QStringLiteral("70"));
    PlotPrint({-320, 110}, {edge, 110}, QStringLiteral("50"));

    double y = 40;
    for (int i = 1; i <= kCheckZones; ++i) {
        const auto z = static_cast<std::size_t>(i);
        for (std::size_t s = 0; s < 3; ++s) {
            const auto& lsa = r.tables[s].lsa;
            p.Line(lsa[z - 1] / scale_, y, lsa[z] / scale_, y + 14, QBColor(style_.colours[s]));
        }
        y += 14;
    }
    p.Refresh();
}

void ZonalCheckView::DrawFailure(const PredesignCheckResult& r) {
    plot_.Scale(-320, 190, 320, 30);
    PlotPrint(-300, 120, CheckFailureText(r));
    plot_.Refresh();
    table_.Refresh();
}

} // namespace voran
