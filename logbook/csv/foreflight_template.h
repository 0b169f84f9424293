#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace logbook::csv {

// The rows of ForeFlight's logbook import template, as it is published: the
// first row the importer looks for, the headings of its Aircraft Table and of
// its Flights Table (the types row, then the names), and the places of the
// columns the logbook fills. Every row of the template has the 79 fields of
// its Flights Table; its Aircraft Table has 18 columns.
constexpr std::size_t kTemplateWidth = 79;
extern const std::vector<std::string> kImportMark;
extern const std::vector<std::string> kAircraftTypes;
extern const std::vector<std::string> kAircraftHeaders;
enum AircraftColumn { kAircraftId = 0, kEquipType = 1, kAircraftModel = 5, kCategoryClass = 8 };
extern const std::vector<std::string> kFlightTypes;
extern const std::vector<std::string> kFlightHeaders;
enum FlightColumn {
  kDate = 0,
  kAircraftIdColumn = 1,
  kFrom = 2,
  kTo = 3,
  kRoute = 4,
  kTotalTime = 11,
  kPicColumn = 12,
  kNightColumn = 14,
  kActualInstrument = 30,
  kSimulatedInstrument = 31,
  kApproach1 = 39,
  kDualReceived = 46,
  kPerson1 = 50,
  kPilotComments = 56,
};
// The "Flights Table" row, with the template's notes over Approach1 and Person1.
std::vector<std::string> flightsTableMark();

}  // namespace logbook::csv
