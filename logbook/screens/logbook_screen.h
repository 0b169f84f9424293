#pragma once

#include "logbook/logbook_context.h"

namespace logbook {

// The currency figures of the profile as of the suite date.
void computeCurrency(LogbookContext& context);

// The profile, the currency figures and the totals, then the hours grid with
// the flight being typed; returns what the grid leaves for.
Screen showLogbookScreen(LogbookContext& context);

}  // namespace logbook
