/*
 * Builds the menu bar and closing rule for each window kind named by a row, as a frame by value
 * that the caller can go on to complete. The rows start from one default frame that shows help in
 * a message box, and the switch fills in the entries.
 */
#include "analysis/diffraction/gui/diffraction_frame.h"

namespace voran {

AnalysisFrame DiffractionFrame(DiffractionFrameRow row) {
    AnalysisFrame f;
    f.help = FrameHelp::MessageBox;
    switch (row) {
    case DiffractionFrameRow::VisualPsf:
        f.menu = {{"Exit", "Exit", FrameCommand::Exit},
                  {"Print", "Print", FrameCommand::Print},
                  {"SaveImage", "&Save as bmp file", FrameCommand::Save}};
        f.windowList = {"Windows", "Windows"};
        break;
    case DiffractionFrameRow::Energy:
        f.menu = {{"Exit", "&Exit", FrameCommand::Exit},
                  {"Print", "&Print", FrameCommand::Print},
                  {"SaveImage", "&Save as bmp ", FrameCommand::Save},
                  {"Help", "&Help", FrameCommand::Help}};
        f.windowList = {"Windows", "&Windows"};
        break;
    case DiffractionFrameRow::StrehlVsWavelength:
    case DiffractionFrameRow::StrehlVsFocus:
        f.menu = {{"Exit", "&Exit", FrameCommand::Exit},
                  {"Print", "&Print", FrameCommand::Print},
                  {"SaveasBitmap", "&Save as Bitmap", FrameCommand::Save},
                  {"Help", "&Help", FrameCommand::Help}};
        f.windowList = {"MnuWindow", "&Windows"};
        // Closing one of these leaves the other windows as they are.
        f.restoreOthersOnClose = false;
        break;
    case DiffractionFrameRow::Sweep:
        // Calls itself so that the sweep windows take over the whole Strehl row, including the
        // Help entry and restoreOthersOnClose = false. Only the window list's caption is then
        // replaced, so a change to the Strehl row reaches these windows too.
        f = DiffractionFrame(DiffractionFrameRow::StrehlVsFocus);
        f.windowList = {"MnuWindow", "&Window"};
        break;
    }
    return f;
}

} // namespace voran
