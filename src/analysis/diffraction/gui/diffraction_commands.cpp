#include "analysis/diffraction/gui/diffraction_commands.h"

#include "analysis/diffraction/gui/colour_image_window.h"
#include "analysis/diffraction/gui/energy_window.h"
#include "analysis/diffraction/gui/geometric_mtf_window.h"
#include "analysis/diffraction/gui/mtf_field_window.h"
#include "analysis/diffraction/gui/mtf_tfocus_window.h"
#include "analysis/diffraction/gui/psf_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectDiffractionCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // PSF > "Diffraction   PSF" and the toolbar's "PSF".
    app.setWindowFactory(QStringLiteral("FrmDiffPSF"), [&sheet] { return new FrmDiffPSF(sheet); });
    // MTF > "Diffraction MTF  " and the toolbar's "MTF".
    app.setWindowFactory(QStringLiteral("FrmMTFfield"),
                         [&sheet] { return new FrmMTFfield(sheet); });
    // Energy Plot > "Diffraction   ".
    app.setWindowFactory(QStringLiteral("FrmEEPDiff"), [&sheet] { return new FrmEEPDiff(sheet); });
    // MTF > "Geometric MTF          ", "Geometric Through Focus MTF" and
    // "Diffraction Through Focus MTF".
    app.setWindowFactory(QStringLiteral("FrmMTFGeoField"),
                         [&sheet] { return new FrmMTFGeoField(sheet); });
    app.setWindowFactory(QStringLiteral("FrmMTFGeotfocus"),
                         [&sheet] { return new FrmMTFGeotfocus(sheet); });
    app.setWindowFactory(QStringLiteral("FrmMTFtfocus"),
                         [&sheet] { return new FrmMTFtfocus(sheet); });
    // PSF > "Simulated Color Diffraction Image".
    app.setWindowFactory(QStringLiteral("FrmVisualPSF"),
                         [&sheet] { return new FrmVisualPSF(sheet); });
}

} // namespace voran
