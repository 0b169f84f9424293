#pragma once

#include "duat/duat_context.h"

namespace duat {

// Prints the capture of the last connection on printer 1, 50 lines a page,
// each page ended by a form feed; Esc stops after the line being printed.
// A missing capture or a printer that is not ready is said for 5 seconds; a
// printer that fails during the report throws suite::ProgramFailure. Ends on
// the dial screen.
Screen printLastReport(DuatContext& context);

}  // namespace duat
