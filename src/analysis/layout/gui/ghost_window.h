// "Ghost  Analysis  (double-bounce)": the table of every double-bounce ghost
// of the design, with its blur on the focal plane, its own focal lengths
// and the share of rays that get through; and a side view of the design
// with two beams traced along one chosen ghost path.
#pragma once

#include "analysis/gui/analysis_window.h"
#include "analysis/layout/ghost.h"
#include "analysis/layout/layout_engine.h"
#include "common/text_table.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace voran {

class DrawingSurface;
class Grid;
class LensDataSheet;
class ZoomController;

class FrmGhost : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmGhost(LensDataSheet& sheet, QWidget* parent = nullptr);

    // "Perform Full Ghost Analysis ": rebuilds the whole table.
    void CmdGhost_Click();

    // "PLOT Ghost Raytrace": checks the two surface numbers, then redraws.
    void Command1_Click();
    void Command3_Click();   // "UNZOOM"
    void CmdZoomOut_Click(); // "Zoom Out"
    // Recomputes the geometry (image plane at "Actual BFL") and the full view, then draws.
    void UpdatePlot();
    // Draws in the current view window.
    void DrawLayout();

    const TextTable& table() const { return table_; }
    const std::vector<GhostRow>& rows() const { return rows_; }
    DrawingSurface* picture() const { return Picture1_; }
    ZoomController* zoom() const { return zoom_; }
    const ViewWindow& view() const { return view_; }
    const LayoutGeometry& geometry() const { return geometry_; }
    const LayoutPicture& drawing() const { return drawing_; }
    // The pair the beams follow; (0, 0) for the plain forward trace.
    std::pair<int, int> plottedPair() const { return plotted_; }

protected:
    QString helpTopic() const override { return QStringLiteral("GhostAnalysis"); }
    void computeOnOpening() override { UpdatePlot(); }

private:
    // The boxes' surface numbers rounded to whole ones, when they make a
    // ghost pair of the design; else (0, 0).
    std::pair<int, int> ghostPair() const;
    double actualBfl() const;

    void setUpTable(int pairs);
    void writeRow(int row, const GhostRow& ghost);

    LensDataSheet& sheet_;
    QRadioButton *Option1_, *Option2_;
    QLineEdit* TxtBfl_;
    QLabel* Label7_;
    QPushButton* CmdGhost_;
    QProgressBar* progress_;
    Grid* MSFlexGrid1_;
    QLineEdit *Text1_, *Text2_;
    QPushButton *Command1_, *CmdZoomOut_, *Command3_;
    QScrollBar* HScroll5_;
    DrawingSurface* Picture1_;
    ZoomController* zoom_;
    ViewWindow view_;
    LayoutGeometry geometry_;
    bool hasGeometry_ = false;
    LayoutPicture drawing_;
    std::pair<int, int> plotted_{0, 0};
    TextTable table_;
    std::vector<GhostRow> rows_;
    // The beam of the last analysis, kept when neither option is chosen.
    GhostSettings beam_;
};

} // namespace voran
