// The commands of the layout windows.
#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

// Connects every layout window built so far to its command, on `sheet`.
void ConnectLayoutCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
