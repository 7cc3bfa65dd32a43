// The telescope pre-design commands and the design chooser.
#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

void ConnectWizardCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
