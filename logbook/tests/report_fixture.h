#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logbook/model/flight_log.h"

namespace logbook::testing {

// The six stored figures of a flight, in hours.
struct StoredHours {
  float sel = 0, mel = 0, other = 0, day = 0, vfr = 0, pic = 0;
};

// A flight record packed the way the log step packs it; date is MM-DD-YY.
FlightRecord loggedFlight(std::string_view date, int aircraft, StoredHours hours, std::string remarks = "");
// The bytes of a flight log holding the records in order.
std::string flightLogBytes(const std::vector<FlightRecord>& records);

// A printed line: the text and CR LF.
std::string printed(std::string_view text = {});
// A printed line with its text from a column counted from 1.
std::string printedAt(int column, std::string_view text);

}  // namespace logbook::testing
