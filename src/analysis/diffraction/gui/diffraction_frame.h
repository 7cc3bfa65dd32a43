// The menu bars and close rules of the colour-image, diffraction-energy and
// Strehl windows. They differ only in small ways (captions, the save entry's
// name, which of them put maximised windows back on closing), so each window
// picks its row here instead of spelling its frame out.
#pragma once

#include "analysis/gui/analysis_window.h"

namespace voran {

enum class DiffractionFrameRow {
    VisualPsf,          // FrmVisualPSF: no Help entry
    Energy,             // FrmEEPDiff
    StrehlVsWavelength, // FrmStrehlVSWaveL
    StrehlVsFocus,      // FrmStrehlVSFocus
    Sweep,              // the RMS wavefront and Strehl-against-field windows
};

// The frame of one of the four windows. Those with a Help entry show a
// message box: the window sets `helpTitle` and `helpText`.
AnalysisFrame DiffractionFrame(DiffractionFrameRow row);

} // namespace voran
