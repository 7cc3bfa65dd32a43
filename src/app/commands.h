#pragma once

namespace voran {

class MDIForm1;

// Connects every command that is built to its window or operation.
void ConnectCommands(MDIForm1& main);

} // namespace voran
