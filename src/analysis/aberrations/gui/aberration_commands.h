// The windows of the aberration curves and the paraxial analysis, and their
// toolbar buttons.
#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

// Connects each window of the aberration family built so far to its
// command, on `sheet`.
void ConnectAberrationCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
