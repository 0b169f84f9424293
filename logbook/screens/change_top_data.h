#pragma once

#include "logbook/logbook_context.h"

namespace logbook {

// Asks which of the twelve items of the upper screen to change and takes its
// new value: a text, a date, or a night-landing or IFR currency entry.
Screen changeTopData(LogbookContext& context);

}  // namespace logbook
