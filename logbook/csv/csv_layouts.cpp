/*
 * Turns exported flights into CSV text in one of three layouts. csvLayout picks the layout object;
 * its user then makes the first pass if one is needed, asks for the head, and asks for a row for
 * each flight. The ForeFlight layout alone gathers something from the flights, namely the aircraft
 * its head lists. The functions that return a whole file go through wholeCsv, which keeps this
 * order for them.
 */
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

// The whole file of a layout: its head and a row a flight.
std::string wholeCsv(CsvLayout& layout, const std::vector<ExportedFlight>& flights) {
  if (layout.needsFirstPass()) {
    for (const ExportedFlight& flight : flights) layout.firstPass(flight);
  }
  std::string csv = layout.head();
  for (const ExportedFlight& flight : flights) csv += layout.row(flight);
  return csv;
}

std::string suiteHead() { return csvRow(kSuiteHeaders); }

std::string suiteRow(const ExportedFlight& flight) {
  std::vector<std::string> row = {flight.date, std::to_string(flight.slot), flight.aircraftName};
  // Relies on the order of the HourColumn values, which has to match the order of kSuiteHeaders.
  // The loop stops before kTotal, so the total is not written.
  for (int column = kSel; column < kTotal; ++column)
    row.push_back(hours(flight, static_cast<HourColumn>(column)));
  row.push_back(flight.remarks);
  return csvRow(row);
}

// These eleven titles and the fields of myFlightbookRow are two parallel lists, so a column added
// or moved in one has to change in the other. Only the title of the instrument column depends on
// ifr; the figure below it is the same.
std::string myFlightbookHead(IfrColumn ifr) {
  return csvRow({"Date", "Tail Number", "Model", "Total Flight Time", "PIC", "Dual Received", "Night",
                 ifr == IfrColumn::actual ? "IMC" : "Simulated Instrument", "Route", "Comments",
                 "Alternate Cat/Class"});
}

// The last field is filled for multi-engine flights only and stays empty for the rest.
std::string myFlightbookRow(const ExportedFlight& flight) {
  return csvRow({flight.date, flight.aircraft.tailNumber, flight.aircraft.model, hours(flight, kTotal),
                 hours(flight, kPic), hours(flight, kDual), hours(flight, kNight), hours(flight, kIfr),
                 routeText(flight), flight.remarks,
                 flight.category == kMel ? std::string(kMultiEngineLandClass) : ""});
}

}  // namespace

std::string suiteCsv(const std::vector<ExportedFlight>& flights) {
  // The suite layout has no instrument choice, so the second argument has no effect here.
  return wholeCsv(*csvLayout(ExportFormat::suite, IfrColumn::actual), flights);
}

std::string myFlightbookCsv(const std::vector<ExportedFlight>& flights, IfrColumn ifr) {
  return wholeCsv(*csvLayout(ExportFormat::myFlightbook, ifr), flights);
}

namespace {

// An aircraft of the Aircraft Table and the tenths of its flights in each
// category column.
struct UsedAircraft {
  AircraftIdentity identity;
  // Indexed by a flight's category and zero at first; the entries for the other hour columns stay
  // unused.
  std::array<int, kHourColumns> tenths{};
};

// The aircraft the flights use, in the order of first use.
void addAircraftUsed(std::vector<UsedAircraft>& used, const ExportedFlight& flight) {
  // The tail number is the key of the table, so a flight without one adds no aircraft.
  if (flight.aircraft.tailNumber.empty()) return;
  auto found = std::find_if(used.begin(), used.end(), [&](const UsedAircraft& aircraft) {
    return aircraft.identity.tailNumber == flight.aircraft.tailNumber;
  });
  // Inserting may move the elements, so the iterator it returns replaces the old one and is valid
  // for the addition below.
  if (found == used.end()) found = used.insert(used.end(), {flight.aircraft, {}});
  // The flight's whole time goes to its category. Flights of 1.2 hours SEL and 3.0 hours MEL leave
  // 12 and 30, which makes the aircraft multi-engine.
  found->tenths[flight.category] += flight.tenths[kTotal];
}

// The template's class of an aircraft: single- or multi-engine land airplane
// by the category of most of its hours; none for OTHER, which the logbook
// does not name.
std::string categoryClass(const UsedAircraft& aircraft) {
  const auto& tenths = aircraft.tenths;
  // OTHER has to exceed both classes to win. With 10 tenths each of OTHER and SEL the aircraft
  // counts as single-engine, as it does when SEL and MEL are equal or no time was logged.
  if (tenths[kOther] > tenths[kSel] && tenths[kOther] > tenths[kMel]) return "";
  return tenths[kMel] > tenths[kSel] ? "airplane_multi_engine_land" : "airplane_single_engine_land";
}

std::vector<std::string> aircraftRow(const UsedAircraft& aircraft) {
  // The row starts with an empty field for every header and is filled by index, so columns not set
  // below come out blank.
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
    // A route that is present must have at least one point, as front() and back() are undefined on
    // an empty list. A single point becomes both ends.
    const std::vector<std::string>& points = flight.route->points;
    row[kFrom] = points.front();
    row[kTo] = points.back();
    // Only the points between the two ends go here: for ABQ, DEN, SLC and BOI the column holds
    // "DEN SLC". Writing i + 1 < size avoids a subtraction that would wrap round for an unsigned
    // zero.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) row[kRoute] += (i > 1 ? " " : "") + points[i];
  }
  row[kTotalTime] = hours(flight, kTotal);
  row[kPicColumn] = hours(flight, kPic);
  row[kNightColumn] = hours(flight, kNight);
  // One of the two instrument columns gets the figure and the other stays blank, so the time is
  // not counted twice.
  row[ifr == IfrColumn::actual ? kActualInstrument : kSimulatedInstrument] = hours(flight, kIfr);
  row[kDualReceived] = hours(flight, kDual);
  row[kPilotComments] = flight.remarks;
  return row;
}

class ForeFlightLayout : public CsvLayout {
 public:
  explicit ForeFlightLayout(IfrColumn ifr) : ifr_(ifr) {}
  bool needsFirstPass() const override { return true; }
  void firstPass(const ExportedFlight& flight) override { addAircraftUsed(aircraft_, flight); }
  // Lists the aircraft known at the moment of the call, so firstPass must have seen all flights by
  // then. A row does not depend on that list.
  std::string head() const override {
    std::string csv = csvRow(kImportMark, kTemplateWidth) + csvRow({}, kTemplateWidth) +
                      csvRow({"Aircraft Table"}, kTemplateWidth) + csvRow(kAircraftTypes, kTemplateWidth) +
                      csvRow(kAircraftHeaders, kTemplateWidth);
    for (const UsedAircraft& aircraft : aircraft_) csv += csvRow(aircraftRow(aircraft), kTemplateWidth);
    return csv + csvRow({}, kTemplateWidth) + csvRow(flightsTableMark(), kTemplateWidth) +
           csvRow(kFlightTypes, kTemplateWidth) + csvRow(kFlightHeaders, kTemplateWidth);
  }
  std::string row(const ExportedFlight& flight) const override {
    return csvRow(flightRow(flight, ifr_), kTemplateWidth);
  }

 private:
  IfrColumn ifr_;
  std::vector<UsedAircraft> aircraft_;
};

class MyFlightbookLayout : public CsvLayout {
 public:
  explicit MyFlightbookLayout(IfrColumn ifr) : ifr_(ifr) {}
  std::string head() const override { return myFlightbookHead(ifr_); }
  std::string row(const ExportedFlight& flight) const override { return myFlightbookRow(flight); }

 private:
  IfrColumn ifr_;
};

class SuiteLayout : public CsvLayout {
 public:
  std::string head() const override { return suiteHead(); }
  std::string row(const ExportedFlight& flight) const override { return suiteRow(flight); }
};

}  // namespace

std::unique_ptr<CsvLayout> csvLayout(ExportFormat format, IfrColumn ifr) {
  switch (format) {
    case ExportFormat::foreFlight: return std::make_unique<ForeFlightLayout>(ifr);
    case ExportFormat::suite: return std::make_unique<SuiteLayout>();
    // The default stands for MyFlightbook, so a new format without a case of its own would
    // silently come out in this layout.
    default: return std::make_unique<MyFlightbookLayout>(ifr);
  }
}

std::string foreFlightCsv(const std::vector<ExportedFlight>& flights, IfrColumn ifr) {
  return wholeCsv(*csvLayout(ExportFormat::foreFlight, ifr), flights);
}

}  // namespace logbook::csv
