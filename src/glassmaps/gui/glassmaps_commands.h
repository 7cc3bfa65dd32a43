// The commands of the glass-map windows.
#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

// Connects every glass-map window built so far to its command.
void ConnectGlassMapCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
