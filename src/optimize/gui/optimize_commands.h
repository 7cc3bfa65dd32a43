#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

// Connects the optimiser's commands of the Tools menu.
void ConnectOptimizeCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
