// "Detailed Polichromatic SPOT-DIAGRAM ": the spot diagram of one field
// point for the checked wavelengths, with its scale bar, Airy disc and
// figures.
#pragma once

#include "analysis/gui/analysis_window.h"
#include "analysis/spot/spot_diagram.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class frmspot : public AnalysisWindow {
    Q_OBJECT
public:
    explicit frmspot(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Cmdeseguispot_Click(); // "Update  SPOT-DIAGRAM "
    void Command1_Click();      // AutoFocus
    WavelengthChecks* wavelengths() const { return checks_; }
    DrawingSurface* picture() const { return Picturespot_; }
    bool spotComputed() const { return SpotComputed_; }
    const SpotDiagramResult& result() const { return result_; }

protected:
    QString helpTopic() const override { return QStringLiteral("SpotDiagram"); }
    void afterPrint() override;
    void Form_Activate() override;

private:
    // What a diagram is drawn with besides its rays, read when it is computed.
    struct SpotLook {
        double plotScale = 0; // mm per unit of the picture
        bool black = false;   // on the black background
        bool plotVignetted = false;
    };
    void RunSpotDiagram();
    void draw(const Design& design, const SpotDiagramResult& r, const SpotLook& look);
    void setBackground(int position);

    LensDataSheet& sheet_;
    DrawingSurface* Picturespot_;
    QPushButton *Cmdeseguispot_, *Command1_;
    QComboBox *ComboField_, *Comboraggi_, *Combo1_;
    WavelengthChecks* checks_;
    QCheckBox* CheckVIGN_;
    QLabel *Lbl_bflrif_, *Label16_, *Lblangolo_, *Label8_;
    QLineEdit *Txtbflattuale_, *Txtrcpf_, *TxtScala_;
    QLabel *lblaltezza_, *lbldiamspot_, *lbldiamrms_, *Lbldiamairy_, *Lblpercentvig_;
    QLabel *Lblraggivig_, *Lblragginonvig_, *Lblraggitot_;
    int density_ = 13;
    bool SpotComputed_ = false;
    bool computing_ = false;
    SpotDiagramResult result_;
    SpotDiagramResult scratch_; // computed into, so its ray buffer is kept
    // The diagram the picture shows (result_, or scratch_ when no ray
    // passed) and its look, drawn again at each new size; none while the
    // picture shows nothing.
    const SpotDiagramResult* drawn_ = nullptr;
    SpotLook look_;
};

} // namespace voran
