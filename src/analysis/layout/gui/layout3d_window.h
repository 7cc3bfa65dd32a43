// "3D-Layout ": the design as a body in space, a wire frame or filled
// facets, with an axial and a field fan of real rays, turned with three
// scroll bars and zoomable with the mouse.
#pragma once

#include "analysis/gui/analysis_window.h"
#include "analysis/layout/layout3d.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace voran {

class DrawingSurface;
class LensDataSheet;
class ZoomController;

class Frmlayout3D : public AnalysisWindow {
    Q_OBJECT
public:
    explicit Frmlayout3D(LensDataSheet& sheet, QWidget* parent = nullptr);

    void MnuUpdate_Click();
    void Command3_Click(); // "UN ZOOM"
    // Recomputes the geometry and the full view, then draws.
    void UpdatePlot();
    // Draws in the current view window with the geometry as it is.
    void DrawLayout();

    DrawingSurface* picture() const { return Picture1_; }
    ZoomController* zoom() const { return zoom_; }
    const ViewWindow& view() const { return view_; }
    const LayoutGeometry& geometry() const { return geometry_; }
    const Layout3DPicture& drawing() const { return drawing_; }
    Layout3DSettings settings() const;

protected:
    QString helpTopic() const override { return QStringLiteral("Layout3D"); }
    void Form_Activate() override;

private:
    void showDesignFigures();
    void showRayCount();

    LensDataSheet& sheet_;
    DrawingSurface* Picture1_;
    QScrollBar *HScrollX_, *HScrollY_, *HScrollZ_, *HScroll3_;
    QComboBox *Combo1_, *Combo2_, *Combo3_, *Combo4_;
    QRadioButton *Option1_, *Option2_, *Option3_;
    QCheckBox* CheckVIGN_;
    QLabel *Label14_, *Label16_, *Lbllunghmassima_, *Label11_, *LblRayFailures_;
    QPushButton* Command3_;
    ZoomController* zoom_;
    ViewWindow view_;
    LayoutGeometry geometry_;
    bool hasGeometry_ = false;
    Layout3DPicture drawing_;
};

} // namespace voran
