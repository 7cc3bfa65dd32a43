// The three glass diagrams: Nd-vd, the relative partial dispersion P F,e
// against vd, and one relative partial dispersion against another. One frame
// holds what they share: the catalog check boxes in the diagram's table
// order, the update button, the diagram surface and its mouse, the points
// drawn and the read-out over exactly those points; each window adds its
// grid, axis labels, zoom and read-out texts.
#pragma once

#include <array>
#include <vector>

#include "analysis/gui/analysis_window.h"
#include "glassmaps/glass_diagram.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace voran {

class DrawingSurface;
class LineShape;
struct Design;

class GlassDiagramWindow : public AnalysisWindow {
    Q_OBJECT
public:
    DrawingSurface* picture() const { return Picture1_; }
    QCheckBox* check(int row) const { return checks_[static_cast<std::size_t>(row)]; }
    QWidget* updateButton() const { return Command1_; }
    // What is on the diagram now, and its view.
    const std::vector<CatalogPoints>& drawn() const { return drawn_; }
    const DiagramView& view() const { return view_; }

    // The update button: the full view of the ticked catalogs.
    void Command1_Click() { FullRedraw(); }
    // The mouse over the diagram, in its coordinates.
    virtual void Picture1_MouseDown(Qt::MouseButton button, double x, double y) = 0;
    virtual void Picture1_MouseMove(Qt::MouseButtons buttons, double x, double y) = 0;

protected:
    struct Layout {
        const char* frameName;
        double frame[4];      // left, top, width, height (twips)
        const char* command;  // the update button's caption
        double picture[4];
        QColor pictureBack;
    };
    GlassDiagramWindow(const QString& objectName, const QString& caption, DiagramKind kind,
                       const Design& design, const Layout& layout, bool windowMenuSingular,
                       QWidget* parent);

    virtual void FullRedraw() = 0;
    void Form_Resize() override { FullRedraw(); }

    // The rows whose check box is ticked, in table order.
    std::vector<int> tickedRows() const;
    GlassConditions conditions() const;
    // Clears the surface and sets its view.
    void startView(const DiagramView& v);
    // Draws the points of `c` in its colour, as dots `width` pixels wide.
    void drawPoints(const CatalogPoints& c, int width);
    // The grid of the vd diagrams: eleven lines of the vertical quantity from
    // `first` in steps of `step` and the vd lines 100 to 0, each numbered,
    // the numbers in `numbers`.
    struct AbbeGrid {
        double first, step;           // the horizontal lines
        double vdLineFrom, vdLineTo;  // where the vd lines run
        double numberRaise;           // the numbers of the horizontal lines stand this much above them
        double numbersAtVd;           // ... and at this vd
    };
    void drawAbbeGrid(const AbbeGrid& g, const QColor& numbers);
    // The read-out over what is drawn; null where nothing is under (x, y).
    std::optional<GlassHit> glassAt(double x, double y) const;
    QLabel* label(const char* name, const QString& text, double left, double top, double width,
                  double height, const QColor& back = {}, bool bold = true);

    const DiagramKind kind_;
    const Design& design_;
    std::vector<CatalogPoints> drawn_;
    DiagramView view_;
    DrawingSurface* Picture1_ = nullptr;
    QWidget* Command1_ = nullptr;
    QGroupBox* frame_ = nullptr;
    std::array<QCheckBox*, 7> checks_{};
};

// "Nd-Vd Diagram".
class FrmGlassNdVd : public GlassDiagramWindow {
    Q_OBJECT
public:
    explicit FrmGlassNdVd(const Design& design, QWidget* parent = nullptr);
    void Picture1_MouseDown(Qt::MouseButton button, double x, double y) override;
    void Picture1_MouseMove(Qt::MouseButtons buttons, double x, double y) override;

protected:
    void FullRedraw() override;

private:
    void DrawGrid(double numbersAt);
    QLabel *Label1_, *Label2_, *Label5_, *Label6_, *Label7_;
    QColor textColour_; // the grid numbers' colour: a zoom leaves its last names' colour
};

// " Relative Partial Dispersion Diagram".
class FrmGlassPFE : public GlassDiagramWindow {
    Q_OBJECT
public:
    explicit FrmGlassPFE(const Design& design, QWidget* parent = nullptr);
    void Picture1_MouseDown(Qt::MouseButton button, double x, double y) override;
    void Picture1_MouseMove(Qt::MouseButtons buttons, double x, double y) override;

protected:
    void FullRedraw() override;

private:
    void DrawView(const DiagramView& v);
    QLabel *Label1_, *Label2_, *Label3_, *Label5_, *Label6_, *Label7_;
    QColor textColour_;
};

// "P - P diagram (Relative Partial Dispersion versus Relative Partial Dispersion)".
class FrmPvsP : public GlassDiagramWindow {
    Q_OBJECT
public:
    explicit FrmPvsP(const Design& design, QWidget* parent = nullptr);
    void Picture1_MouseDown(Qt::MouseButton button, double x, double y) override;
    void Picture1_MouseMove(Qt::MouseButtons buttons, double x, double y) override;
    // The mouse over the window's own background.
    void Form_MouseMove();

    QComboBox* wavelengthBox(int i) const { return combos_[static_cast<std::size_t>(i)]; }
    LineShape* dragLine() const { return Line1_; }
    // The drag line's ends in diagram coordinates.
    std::array<double, 4> lineEnds() const { return {lineX1_, lineY1_, lineX2_, lineY2_}; }

protected:
    void FullRedraw() override;
    // As the update button, without telling a wavelength it cannot use:
    // the points kept are then drawn again in the view kept.
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The update; false, the drawing left as it was, where a wavelength
    // cannot be used (told when `tell`).
    bool redraw(bool tell);
    void placeLine();
    bool centred_ = false;
    std::array<QComboBox*, 4> combos_{};
    QLabel *Label1_, *Label2_, *Label8_, *Label10_;
    LineShape* Line1_ = nullptr;
    double lineX1_ = 0, lineY1_ = 0, lineX2_ = 0, lineY2_ = 0;
};

} // namespace voran
