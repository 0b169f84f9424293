#pragma once

#include <array>
#include <string>
#include <string_view>

#include "logbook/model/dates.h"
#include "logbook/model/flight_code.h"
#include "logbook/model/flight_log.h"
#include "logbook/model/hour_columns.h"

namespace logbook {

// The eight report criteria, in their order on the selection screen and in
// the report header.
enum Criterion { kStartDate, kStopDate, kAircraftName, kFlightType, kTimeOfDay, kConditions, kCommand, kUse };
constexpr int kCriteria = 8;
using PrintSelection = std::array<std::string, kCriteria>;

// The label of each criterion, as on the selection screen and in the report.
constexpr std::array<std::string_view, kCriteria> kCriterionLabels = {
    "Date to start selection.:", "Date to stop selection..:", "Aircraft record to print:",
    "Type of flight..........:", "Time of day.............:", "Conditions..............:",
    "Command.................:", "Use.....................:"};

// The value of a criterion that selects every flight.
constexpr std::string_view kAllFlights = "ALL";

// One logged flight as the report reads it: the ten figures in whole tenths
// of an hour, TOTAL = SEL + MEL + OTHER and NIGHT, IFR, DUAL the rest of it.
struct ReportFlight {
  FlightDate date;         // as decoded; its text is the MM-DD-YY printed
  int aircraftNumber = 0;  // the index in the aircraft list; any value for a damaged record
  std::array<int, kHourColumns> tenths{};
  std::string remarks;
};

// Decodes a record of any length: missing fields count as zero.
ReportFlight decodeReportFlight(const FlightRecord& record);

// The name of aircraft number in the suite's list (slots 1 to 30); empty for
// a number outside the list.
std::string aircraftNameOf(int number, const std::array<std::string, 31>& aircraftList);

// The date range of a selection as day numbers, both ends included, and the
// century window in which the flights' years are read.
struct DateLimits {
  CenturyWindow century;
  int lower = 0;
  int upper = 0;
};
DateLimits dateLimits(const PrintSelection& selection, CenturyWindow century);

// The eight tests in their order. aircraftName is the name the flight's
// aircraft number has in the aircraft list (empty when it has none).
bool selectsFlight(const PrintSelection& selection, DateLimits limits, const ReportFlight& flight,
                   std::string_view aircraftName);

}  // namespace logbook
