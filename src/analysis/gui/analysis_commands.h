// The Analysis menu's windows and their toolbar buttons.
#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

// Connects every analysis window built so far to its command, on `sheet`.
void ConnectAnalysisCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
