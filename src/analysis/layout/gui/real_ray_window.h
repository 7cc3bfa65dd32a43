// "Real Ray Trace": one real ray at a chosen wavelength and pupil point,
// listed surface by surface (X, Y, Z in each surface's frame, clipping) down
// to the image plane, on a scrolling text page under a header band.
#pragma once

#include "analysis/gui/analysis_window.h"
#include "analysis/layout/real_ray.h"
#include "model/first_order.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;
class ScrollPage;
class TextPrinter;

class FrmRealRay : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmRealRay(LensDataSheet& sheet, QWidget* parent = nullptr);

    // "Trace   Real Ray".
    void CmdReal_Click() { TraceAndList(); }
    // A wavelength was chosen: the next trace uses its column.
    void Combo1_Click(int position);
    // A pupil coordinate left its box: kept within the beam.
    void Text1_LostFocus() { KeepWithinBeam(Text1_); }
    void Text2_LostFocus() { KeepWithinBeam(Text2_); }
    // "&Print": the header and the whole table (not only what the view
    // shows) on the printer's pages, after the question and the printer
    // dialog; "Print Error!" when the printer fails. True when printed.
    bool PrintRealRayTable();

    ScrollPage* page() const { return picOuter_; }
    DrawingSurface* header() const { return header_; }
    const RealRayResult& result() const { return result_; }

protected:
    QString helpTopic() const override { return QStringLiteral("RealRay"); }

private:
    void TraceAndList();
    void KeepWithinBeam(QLineEdit* box);
    void FitBandToHeader();
    // Keeps the design and the field that the header and the table show.
    void keepShown();
    void PrintHeader();
    // The header lines; the rules are `rule` dashes long, `gap` empty lines
    // apart.
    void WriteHeader(TextPrinter& p, int rule, int gap) const;
    // The field header and, after a trace, the table, on `p`.
    void PrintTable(TextPrinter& p, bool traced) const;

    LensDataSheet& sheet_;
    DrawingSurface* header_;
    QComboBox* Combo1_;
    QLineEdit *Text1_, *Text2_, *Text3_;
    QPushButton* CmdReal_;
    ScrollPage* picOuter_;
    int slot_ = 1;
    int gapLines_ = 4; // between the rules on the screen: the controls' room
    bool traced_ = false;
    RealRayResult result_;
    FieldAngles angles_{}; // the field the table lists
};

} // namespace voran
