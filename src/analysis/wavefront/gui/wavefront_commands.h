// The wavefront windows' entries in the main window's command table.
#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

void ConnectWavefrontCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
