#pragma once

#include "logbook/logbook_context.h"

namespace logbook {

// Asks for YES and then empties the flight log and zeroes the logged data of
// the profile; anything else takes no action. Leaves the program either way.
Screen resetLogbookHours(LogbookContext& context);

}  // namespace logbook
