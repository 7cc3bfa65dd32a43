#include "analysis/gui/analysis_commands.h"

#include "analysis/spot/gui/matrix_spot_window.h"
#include "analysis/spot/gui/multi_spot_window.h"
#include "analysis/spot/gui/spot_window.h"
#include "analysis/spot/gui/total_field_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectAnalysisCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // "Detailed SpotDiagram " and the toolbar's "SpotDiagram".
    app.setWindowFactory(QStringLiteral("frmspot"), [&sheet] { return new frmspot(sheet); });
    app.setAfterOpen(QStringLiteral("MnuAnlSpot"), [&sheet](QWidget* w) {
        if (auto* spot = qobject_cast<frmspot*>(w))
            spot->wavelengths()->applyDefinedSlots(sheet.design());
    });
    // "Multi-SpotDiagram (through  Focus/Field)" and the toolbar's "MultiSpot".
    app.setWindowFactory(QStringLiteral("Frmmultispot"),
                         [&sheet] { return new Frmmultispot(sheet); });
    app.setAfterOpen(QStringLiteral("MnuAnlMultiSpot"), [&sheet](QWidget* w) {
        if (auto* multi = qobject_cast<Frmmultispot*>(w))
            multi->wavelengths()->applyDefinedSlots(sheet.design());
    });
    // "Matrix SpotDiagram".
    app.setWindowFactory(QStringLiteral("FrmMatrix"), [&sheet] { return new FrmMatrix(sheet); });
    // "Total Field Spot Diagram".
    app.setWindowFactory(QStringLiteral("FrmTotalFieldSpot"),
                         [&sheet] { return new FrmTotalFieldSpot(sheet); });
}

} // namespace voran
