// "2D- LAYOUT": a side view of the design with the sections of its surfaces,
// its lens edges and fans of real rays, zoomable with the mouse.
#pragma once

#include "analysis/gui/analysis_window.h"
#include "analysis/layout/layout_engine.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace voran {

class DrawingSurface;
class LensDataSheet;
class ZoomController;

class Frmlayout : public AnalysisWindow {
    Q_OBJECT
public:
    explicit Frmlayout(LensDataSheet& sheet, QWidget* parent = nullptr);

    void MnuUpdate_Click();
    void Command3_Click();   // "UNZOOM"
    void CmdZoomOut_Click(); // "Zoom Out"
    // Recomputes the geometry and the full view, then draws.
    void UpdatePlot();
    // Draws in the current view window with the geometry as it is.
    void DrawLayout();

    DrawingSurface* picture() const { return Picture1_; }
    ZoomController* zoom() const { return zoom_; }
    const ViewWindow& view() const { return view_; }
    const LayoutGeometry& geometry() const { return geometry_; }
    const LayoutPicture& drawing() const { return drawing_; }

protected:
    QString helpTopic() const override { return QStringLiteral("Layout2D"); }
    void Form_Activate() override;

private:
    void showDesignFigures();
    void showFullField();
    void showRayCount();
    double fullField() const;
    LayoutSettings settings() const;

    LensDataSheet& sheet_;
    DrawingSurface* Picture1_;
    QComboBox* Combo1_;
    QScrollBar *HScroll4_, *HScroll5_;
    QLabel *Label12_, *Label13_, *Label14_, *Label16_, *Lbllunghmassima_, *Label10_, *Label11_;
    QLabel* LblRayFailures_;
    QCheckBox *CheckVIGN_, *CheckFullField_;
    QPushButton *CmdZoomOut_, *Command3_;
    ZoomController* zoom_;
    ViewWindow view_;
    LayoutGeometry geometry_;
    bool hasGeometry_ = false;
    LayoutPicture drawing_;
};

} // namespace voran
