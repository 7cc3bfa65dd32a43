#pragma once

namespace voran {

class MDIForm1;

// Connects the surface operations of the Edit menu (insert, delete, edge
// contact, tilt and decenter) and the Tools commands that scale the design.
void ConnectSurfaceCommands(MDIForm1& main);

} // namespace voran
