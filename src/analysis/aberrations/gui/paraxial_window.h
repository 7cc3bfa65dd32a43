// "Paraxial  Analysis  and Third-Order Aberrations": five buttons that print
// the first-order data, the paraxial ray trace, the Seidel coefficients and
// the transverse and longitudinal third-order aberrations on a scrolling
// text page.
#pragma once

#include "analysis/aberrations/paraxial_analysis.h"
#include "analysis/gui/analysis_window.h"

class QPushButton;

namespace voran {

class LensDataSheet;
class ScrollPage;
class TextPrinter;

class Frmseidel1 : public AnalysisWindow {
    Q_OBJECT
public:
    explicit Frmseidel1(LensDataSheet& sheet, QWidget* parent = nullptr);

    void CmdParSetup_Click() {
        RunCommand([this] { PrintParaxialSetup(); });
    }
    void CmdRayTrace_Click() {
        RunCommand([this] { PrintRayTrace(); });
    }
    void CmdSeidel_Click() {
        RunCommand([this] { PrintThirdOrder(ThirdOrderTable::Seidel); });
    }
    void CmdTransv_Click() {
        RunCommand([this] { PrintThirdOrder(ThirdOrderTable::Transverse); });
    }
    void CmdLong_Click() {
        RunCommand([this] { PrintThirdOrder(ThirdOrderTable::Longitudinal); });
    }

    ScrollPage* page() const { return picOuter_; }
    TextPrinter& printer();

protected:
    QString helpTopic() const override { return QStringLiteral("Seidel"); }

private:
    // Runs a command: a refused trace closes the window, any other failure
    // says "Error!"; what was printed stays.
    void RunCommand(const std::function<void()>& print);
    // The trace of the design as committed, with the field of the lens-data
    // window now.
    ParaxialAnalysisTrace Trace() const;
    void PrintParaxialSetup();
    void PrintRayTrace();
    void PrintThirdOrder(ThirdOrderTable table);
    void PrintUncenteredWarning();

    LensDataSheet& sheet_;
    ScrollPage* picOuter_;
};

} // namespace voran
