/*
 * Ties each analysis window to the command registry: a factory keyed by window name builds it on
 * the one shared sheet, and an after-open step keyed by menu command adjusts it once it is open.
 * Keeping the two keys apart lets several commands lead to one window in different states. The
 * lambdas hold the sheet by reference, so it must live as long as the registry can call them.
 */
#include "analysis/gui/analysis_commands.h"

#include "analysis/spot/gui/encircled_energy_window.h"
#include "analysis/spot/gui/psf_window.h"
#include "analysis/spot/gui/rms_window.h"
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
        // The step gets a plain QWidget; the cast gives null for another class, and the step then
        // does nothing.
        if (auto* spot = qobject_cast<frmspot*>(w))
            spot->wavelengths()->applyDefinedSlots(sheet.design());
    });
    // Energy Plot > "Geometrical  " and PSF > "Geometric   PSF".
    app.setWindowFactory(QStringLiteral("Frmeep"), [&sheet] { return new Frmeep(sheet); });
    app.setWindowFactory(QStringLiteral("Frmpsf"), [&sheet] { return new Frmpsf(sheet); });

    // "RMS Spot size versus....": one window, in the mode of the item chosen.
    app.setWindowFactory(QStringLiteral("FrmRMS"), [&sheet] { return new FrmRMS(sheet); });
    const std::pair<const char*, RmsMode> rmsModes[] = {{"MnuRMSFocus", RmsMode::Focus},
                                                        {"MnuRMSField", RmsMode::Field},
                                                        {"MnuRMSWL", RmsMode::Wavelength}};
    // The init-capture copies the mode into the lambda, because the table is a local array that is
    // gone when the registry runs the step.
    for (const auto& [command, mode] : rmsModes)
        app.setAfterOpen(QString::fromLatin1(command), [mode = mode](QWidget* w) {
            if (auto* rms = qobject_cast<FrmRMS*>(w)) rms->setMode(mode);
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
