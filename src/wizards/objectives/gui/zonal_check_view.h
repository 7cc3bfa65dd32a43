// What the objective and Maksutov designers show of the zonal check: the
// table of the sign-reversed OSC of ten zones for wavelength slots 1..3
// (zone 10 on top) on one drawing surface, and the longitudinal aberration
// of the three slots against the zone on another. The four designers differ
// only in the table's columns, the plot's heading and the curve colours.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "wizards/objectives/zonal_check.h"

namespace voran {

class DrawingSurface;
class TextPrinter;

struct ZonalCheckStyle {
    // Character columns of -OSC of slots 1, 2, 3 and of the zone percentage.
    std::array<int, 4> tabs{};
    bool zoneFirst = false;       // the percentage opens the line
    QString heading;              // at the plot's top-left corner
    std::array<int, 3> colours{}; // classic palette numbers of slots 1..3
    // The column headings a heading strip shows at the same tabs (a window
    // with a fixed heading label has none).
    std::array<QString, 4> columnHeadings{};
};
// The doublet and triplet designers.
ZonalCheckStyle ObjectiveCheckStyle();
// The Maksutov camera and Maksutov-Cassegrain.
ZonalCheckStyle MaksutovCheckStyle();

// The plot's end labels are written with 3 decimals, mm; when they would
// read 0 the largest |LSA| is taken as this nominal one.
inline constexpr int kCheckLabelDecimals = 3;
inline constexpr double kCheckNominalLsa = 0.001;

class ZonalCheckView : public QObject {
public:
    // The surfaces must outlive the view; the view redraws its last check
    // when either is resized. A heading strip, as wide as the table and at
    // its left, shows the column headings over the table's columns.
    ZonalCheckView(DrawingSurface& table, DrawingSurface& plot, ZonalCheckStyle style,
                   DrawingSurface* heading = nullptr);
    ~ZonalCheckView() override;

    // The width the table's lines take in the table's font, pixels: its last
    // column with the widest text that column can hold.
    double tableWidthNeeded() const;
    // The height the table needs for its lines to stand a whole line of
    // its font apart on their grid, pixels.
    double tableHeightNeeded() const;

    // Prints the table and draws the plot of a complete check; for one that
    // failed, clears both and says on the plot where the check stopped.
    void Show(const PredesignCheckResult& r);
    // Both pictures cleared and no check held.
    void Clear();

    // What was shown last: the table's lines (runs joined by "|"), the
    // plot's texts with their places in plot units, and the plot's scale S
    // (mm per plot unit; 0 before a plot).
    std::vector<QString> tableLines() const;
    struct PlotText {
        QPointF at;
        QString text;
    };
    const std::vector<PlotText>& plotTexts() const { return plotTexts_; }
    double plotScale() const { return scale_; }
    const ZonalCheckStyle& style() const { return style_; }

private:
    void Draw();
    void DrawHeadings();
    void PrintTable(const PredesignCheckResult& r);
    void DrawPlot(const PredesignCheckResult& r);
    void DrawFailure(const PredesignCheckResult& r);
    void ScalePlot();
    void PlotPrint(double x, double y, const QString& text);
    void PlotPrint(QPointF at, QPointF drawn, const QString& text);

    DrawingSurface& table_;
    DrawingSurface& plot_;
    DrawingSurface* heading_;
    ZonalCheckStyle style_;
    std::unique_ptr<TextPrinter> printer_;
    std::unique_ptr<TextPrinter> headingPrinter_;
    std::optional<PredesignCheckResult> shown_;
    std::vector<PlotText> plotTexts_;
    double scale_ = 0;
};

// The message a failed check leaves on the plot.
QString CheckFailureText(const PredesignCheckResult& r);

} // namespace voran
