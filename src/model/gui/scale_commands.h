// The Tools commands that scale the whole design by one factor.
#pragma once

namespace voran {

class CommandRegistry;
class LensDataSheet;

// "Scale System": asks for the factor (read as a plain number, sign dropped).
void MnuToolsFactor_Click(CommandRegistry& app, LensDataSheet& sheet);
// "Make Focal": asks for the new focal length (read in the user's number
// format) and scales by its ratio to the current one.
void MnuToolsFocal_Click(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
