// The one printer the program prints on.
#pragma once

class QPrinter;

namespace voran {

// The printer the program prints on; the printer dialog's choices stay in it
// for the rest of the run.
QPrinter& CurrentPrinter();

} // namespace voran
