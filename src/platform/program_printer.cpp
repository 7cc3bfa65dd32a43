/*
 * The first call builds the shared printer, so QApplication must exist by then.
 */
#include "platform/program_printer.h"

#include <QPrinter>

namespace voran {

QPrinter& CurrentPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

} // namespace voran
