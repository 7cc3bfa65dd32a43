#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

// Connects the surface operations of the Edit menu (insert, delete, edge
// contact, tilt and decenter) and the Tools commands that scale the design.
void ConnectSurfaceCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
