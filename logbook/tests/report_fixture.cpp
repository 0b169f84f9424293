/*
 * Builds flight records and the print bytes that tests compare against. loggedFlight packs a date,
 * an aircraft number and six figures with the model's own encoders, and flightLogBytes joins such
 * records into a log. Printout turns records into report lines and keeps running totals, so
 * flights() has to be called for all of them before end().
 */
#include "logbook/tests/report_fixture.h"

#include "logbook/model/flight_code.h"
#include "logbook/model/report_lines.h"

namespace logbook::testing {

FlightRecord loggedFlight(std::string_view date, int aircraft, StoredHours hours, std::string remarks) {
  const auto number = [&](std::size_t at) { return std::stoi(std::string(date.substr(at, 2))); };
  std::string code = encodeFlightDate(number(0), number(3), number(6));
  // The number is stored 50 higher, so aircraft 3 becomes byte 53; decoding takes the 50 off
  // again.
  code += static_cast<char>(aircraft + 50);
  for (float figure : {hours.sel, hours.mel, hours.other, hours.day, hours.vfr, hours.pic}) {
    code += encodeTenths(figure);
  }
  return {code, std::move(remarks)};
}

std::string flightLogBytes(const std::vector<FlightRecord>& records) {
  std::string bytes;
  for (const FlightRecord& record : records) bytes += flightRecordBytes(record);
  return bytes;
}

std::string printed(std::string_view text) { return std::string(text) + "\r\n"; }

std::string printedAt(int column, std::string_view text) {
  // Columns count from 1; a column of 0 would wrap to a huge length.
  return std::string(static_cast<std::size_t>(column - 1), ' ') + printed(text);
}

PrintSelection defaultSelection() {
  return {"01-01-01", "12-25-89", "ALL", "ALL", "ALL", "ALL", "ALL", "ALL"};
}

std::string sampleHeader(const PrintSelection& selection) {
  return firstPageHeader("12-25-89", "JOHN Q PILOT", selection);
}

std::string Printout::flights(const std::vector<FlightRecord>& records) {
  std::string bytes;
  for (const FlightRecord& record : records) {
    const ReportFlight flight = decodeReportFlight(record);
    bytes += flightLines(flight, aircraftNameOf(flight.aircraftNumber, aircraft_));
    // Adding whole tenths keeps the totals free of rounding.
    for (int column = 0; column < kHourColumns; ++column) totals_[column] += flight.tenths[column];
  }
  return bytes;
}

std::string Printout::end() const { return reportEnd(totals_); }

}  // namespace logbook::testing
