#pragma once

#include "logbook/logbook_context.h"

namespace logbook {

// Whether the flight in the grid may be logged: it needs a flight total, and
// every figure must fit the packed flight code. A refusal beeps (and for a
// figure too large says so for a moment) and leaves the flight in the grid.
bool flightReadyToLog(LogbookContext& context);

// Asks which aircraft was flown, the date and the remarks, then appends the
// flight to the log and adds it to the totals. Esc at the aircraft or the
// remarks keeps the flight in the grid; Esc at the date drops it.
Screen logFlight(LogbookContext& context);

}  // namespace logbook
