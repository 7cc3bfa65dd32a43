// The diffraction windows' entries in the main window's command table.
#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

void ConnectDiffractionCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
