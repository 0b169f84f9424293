#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "logbook/model/flight_log.h"
#include "logbook/model/profile.h"

namespace logbook {

// A demonstration logbook around a suite date: a pilot profile, the first
// lessons some 28 years back and a few dozen flights of the last two years in
// the aircraft slots 1 to 4, and currency
// entries that leave the night landings current, the instrument figures short
// and the biennial review due, so that the screen shows every colour.
struct DemoLogbook {
  LogbookProfile profile;
  std::vector<FlightRecord> flights;  // oldest first, as they were logged
};

// Nothing when suiteDate is not a calendar date MM-DD-YY (years 80-99 are
// taken as 19xx, the others as 20xx).
std::optional<DemoLogbook> makeDemoLogbook(std::string_view suiteDate);

}  // namespace logbook
