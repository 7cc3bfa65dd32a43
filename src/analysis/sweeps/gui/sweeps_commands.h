// The sweep windows' entries in the main window's command table.
#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

void ConnectSweepCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
