// The multi-analysis window's command.
#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

// Connects "&Multi-Analisys Plot" (and with it the toolbar's "MultiAnl") on `sheet`.
void ConnectMultiCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
