#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/model/dates.h"
#include "logbook/model/hour_columns.h"
#include "logbook/model/report_selection.h"

namespace logbook::csv {

// The tail number and the model in an aircraft's name: its first word and the
// rest ("N4455Q C172" is N4455Q and C172; a name of one word has no model).
struct AircraftIdentity {
  std::string tailNumber;
  std::string model;
  bool operator==(const AircraftIdentity&) const = default;
};
AircraftIdentity aircraftIdentity(std::string_view name);

// The route the remarks begin with, after a business "@": two or more
// identifiers of 3 or 4 letters and digits (at least one letter) joined by
// "-", ended by a blank or the end ("KAPA-KCOS-KAPA CLIENT" is KAPA, KCOS,
// KAPA). Nothing when the remarks begin otherwise.
struct FlightRoute {
  std::string text;  // as written, "KAPA-KCOS-KAPA"
  std::vector<std::string> points;
};
std::optional<FlightRoute> routeOf(std::string_view remarks);

// One logged flight as a new logbook takes it; texts in UTF-8.
struct ExportedFlight {
  std::string date;          // YYYY-MM-DD, the year read in the century window
  int slot = 0;              // the aircraft's slot in the suite's list
  std::string aircraftName;  // the slot's name as it stands
  AircraftIdentity aircraft;
  std::array<int, kHourColumns> tenths{};  // the ten columns, as the report sums them
  HourColumn category = kSel;              // SEL, MEL or OTHER: the column of the flight's hours
  std::optional<FlightRoute> route;
  std::string remarks;  // in full, a business "@" kept
};

// The flight of a decoded record whose aircraft has aircraftName; nothing
// when its date is no calendar date (a month outside 1 to 12, a day outside
// 1 to 31, a year outside 00 to 99).
std::optional<ExportedFlight> exportedFlight(const ReportFlight& flight, std::string_view aircraftName,
                                             CenturyWindow century);

}  // namespace logbook::csv
