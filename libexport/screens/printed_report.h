#pragma once

#include "libexport/export_context.h"

namespace libexport {

// Prints "avlx.dat" as the paged library report on printer 1: the probe
// before every page (with the Printer Problem dialog while it fails), the
// page heading, the entry lines, a form feed after each page; Esc while
// printing offers to stop. A printer that fails while a line is printed is a
// program-wide failure with its printer message. Ends at the selection
// screen.
Screen exportToPrinter(ExportContext& context);

}  // namespace libexport
