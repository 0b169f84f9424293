#include "logbook/csv/csv_layouts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "logbook/csv/csv_text.h"
#include "logbook/csv/foreflight_template.h"
#include "logbook/csv/source_flights.h"

namespace logbook::csv {
namespace {

// MyFlightbook's number for the class of a flight flown in another class than
// its aircraft's model ("Alternate Cat/Class"): 2 is airplane multi-engine land.
constexpr std::string_view kMultiEngineLandClass = "2";

std::string hours(const ExportedFlight& flight, HourColumn column) {
  return tenthsText(flight.tenths[column]);
}

std::string routeText(const ExportedFlight& flight) { return flight.route ? flight.route->text : ""; }

}  // namespace

std::string suiteCsv(const std::vector<ExportedFlight>& flights) {
  std::string csv = csvRow(kSuiteHeaders);
  for (const ExportedFlight& flight : flights) {
    std::vector<std::string> row = {flight.date, std::to_string(flight.slot), flight.aircraftName};
    for (int column = kSel; column < kTotal; ++column)
      row.push_back(hours(flight, static_cast<HourColumn>(column)));
    row.push_back(flight.remarks);
    csv += csvRow(row);
  }
  return csv;
}

std::string myFlightbookCsv(const std::vector<ExportedFlight>& flights, IfrColumn ifr) {
  std::string csv = csvRow({"Date", "Tail Number", "Model", "Total Flight Time", "PIC", "Dual Received",
                            "Night", ifr == IfrColumn::actual ? "IMC" : "Simulated Instrument", "Route",
                            "Comments", "Alternate Cat/Class"});
  for (const ExportedFlight& flight : flights) {
    csv += csvRow({flight.date, flight.aircraft.tailNumber, flight.aircraft.model, hours(flight, kTotal),
                   hours(flight, kPic), hours(flight, kDual), hours(flight, kNight), hours(flight, kIfr),
                   routeText(flight), flight.remarks,
                   flight.category == kMel ? std::string(kMultiEngineLandClass) : ""});
  }
  return csv;
}

namespace {

// An aircraft of the Aircraft Table and the tenths of its flights in each
// category column.
struct UsedAircraft {
  AircraftIdentity identity;
  std::array<int, kHourColumns> tenths{};
};

std::vector<UsedAircraft> aircraftUsed(const std::vector<ExportedFlight>& flights) {
  std::vector<UsedAircraft> used;
  for (const ExportedFlight& flight : flights) {
    if (flight.aircraft.tailNumber.empty()) continue;
    auto found = std::find_if(used.begin(), used.end(), [&](const UsedAircraft& aircraft) {
      return aircraft.identity.tailNumber == flight.aircraft.tailNumber;
    });
    if (found == used.end()) found = used.insert(used.end(), {flight.aircraft, {}});
    found->tenths[flight.category] += flight.tenths[kTotal];
  }
  return used;
}

// The template's class of an aircraft: single- or multi-engine land airplane
// by the category of most of its hours; none for OTHER, which the logbook
// does not name.
std::string categoryClass(const UsedAircraft& aircraft) {
  const auto& tenths = aircraft.tenths;
  if (tenths[kOther] > tenths[kSel] && tenths[kOther] > tenths[kMel]) return "";
  return tenths[kMel] > tenths[kSel] ? "airplane_multi_engine_land" : "airplane_single_engine_land";
}

std::vector<std::string> aircraftRow(const UsedAircraft& aircraft) {
  std::vector<std::string> row(kAircraftHeaders.size());
  row[kAircraftId] = aircraft.identity.tailNumber;
  row[kEquipType] = "aircraft";
  row[kAircraftModel] = aircraft.identity.model;
  row[kCategoryClass] = categoryClass(aircraft);
  return row;
}

std::vector<std::string> flightRow(const ExportedFlight& flight, IfrColumn ifr) {
  std::vector<std::string> row(kFlightHeaders.size());
  row[kDate] = flight.date;
  row[kAircraftIdColumn] = flight.aircraft.tailNumber;
  if (flight.route) {
    const std::vector<std::string>& points = flight.route->points;
    row[kFrom] = points.front();
    row[kTo] = points.back();
    for (std::size_t i = 1; i + 1 < points.size(); ++i) row[kRoute] += (i > 1 ? " " : "") + points[i];
  }
  row[kTotalTime] = hours(flight, kTotal);
  row[kPicColumn] = hours(flight, kPic);
  row[kNightColumn] = hours(flight, kNight);
  row[ifr == IfrColumn::actual ? kActualInstrument : kSimulatedInstrument] = hours(flight, kIfr);
  row[kDualReceived] = hours(flight, kDual);
  row[kPilotComments] = flight.remarks;
  return row;
}

}  // namespace

std::string foreFlightCsv(const std::vector<ExportedFlight>& flights, IfrColumn ifr) {
  std::string csv = csvRow(kImportMark, kTemplateWidth) + csvRow({}, kTemplateWidth) +
                    csvRow({"Aircraft Table"}, kTemplateWidth) + csvRow(kAircraftTypes, kTemplateWidth) +
                    csvRow(kAircraftHeaders, kTemplateWidth);
  for (const UsedAircraft& aircraft : aircraftUsed(flights))
    csv += csvRow(aircraftRow(aircraft), kTemplateWidth);
  csv += csvRow({}, kTemplateWidth) + csvRow(flightsTableMark(), kTemplateWidth) +
         csvRow(kFlightTypes, kTemplateWidth) + csvRow(kFlightHeaders, kTemplateWidth);
  for (const ExportedFlight& flight : flights) csv += csvRow(flightRow(flight, ifr), kTemplateWidth);
  return csv;
}

}  // namespace logbook::csv
