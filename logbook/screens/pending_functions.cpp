#include "logbook/logbook.h"

namespace logbook {

// Stand-ins until change top data, the print selection, the report and the
// reset are built: the C command redraws the logbook screen, the functions
// leave.
Screen Logbook::changeTopData() { return Screen::logbook; }
Screen Logbook::printSelectionScreen() { return Screen::leave; }
Screen Logbook::printLogbookReport() { return Screen::leave; }
Screen Logbook::resetLogbookHours() { return Screen::leave; }

}  // namespace logbook
