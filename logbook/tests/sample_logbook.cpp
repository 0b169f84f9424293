/*
 * Supplies the sample pilot, flights and expected printouts of the logbook tests, and the fixture
 * methods that run the program on them. Flights are packed by the logbook's own flightCode and
 * flightRecordBytes, and Printout decodes them again to build the expected lines and totals. A
 * test sets up files and script, calls run, then looks at the paper or at savedProfile.
 */
#include "logbook/tests/sample_logbook.h"

#include "logbook/model/flight_code.h"
#include "logbook/model/report_lines.h"

namespace logbook::testing {

FlightRecord loggedFlight(std::string_view date, int aircraft, StoredHours hours, std::string remarks) {
  FlightHours flight;
  flight.figures[kSel] = hours.sel;
  flight.figures[kMel] = hours.mel;
  flight.figures[kOther] = hours.other;
  flight.figures[kDay] = hours.day;
  flight.figures[kVfr] = hours.vfr;
  flight.figures[kPic] = hours.pic;
  return {flightCode(date, aircraft, flight), std::move(remarks)};
}

std::string flightLogBytes(const std::vector<FlightRecord>& records) {
  std::string bytes;
  for (const FlightRecord& record : records) bytes += flightRecordBytes(record);
  return bytes;
}

std::string printed(std::string_view text) { return std::string(text) + "\r\n"; }

// column must be at least 1: column 1 adds no spaces, column 5 adds four.
std::string printedAt(int column, std::string_view text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + printed(text);
}

LogbookProfile sampleProfile() {
  LogbookProfile profile;
  // The figures agree with each other: 120.5 + 10 + 0, 110.5 + 20, 100.5 + 30 and 125.5 + 5 each
  // make the last one, 130.5. Keep that when changing any.
  profile.hourTotals = {120.5F, 10, 0, 110.5F, 20, 100.5F, 30, 125.5F, 5, 130.5F};
  profile.pilotProfile = {"JOHN Q PILOT", "1 RUNWAY RD", "DENVER CO 80202", "303-555-0100", "06-01-89",
                          "06-01-89",     "2",           "PRIVATE",         "01-15-85",     "06-01-91"};
  profile.currencyDates = {"10-01-89", "11-01-89", "12-01-89", "09-01-89", "10-01-89", "11-01-89"};
  profile.currencyValues = {1, 2, 3, 2001.5F, 3002, 1001};
  return profile;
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
    // Summed as whole tenths, so no rounding creeps in: 2.1 and 1.5 hours add as 21 + 15 = 36. The
    // sums carry over from call to call.
    for (int column = 0; column < kHourColumns; ++column) totals_[column] += flight.tenths[column];
  }
  return bytes;
}

std::string Printout::end() const { return reportEnd(totals_); }

}  // namespace logbook::testing

namespace logbook {

void SampleLogbookTest::run(int function) {
  // Option 20 tells the program which function to run, so it must be set before runLogbook.
  state.setOption(20, static_cast<float>(function));
  EXPECT_EQ(runLogbook().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_TRUE(tp.terminal.scriptDone()) << "the program ended before the script did";
}

// Clears only the printer and the beep count; files and state stay as the earlier run left them.
void SampleLogbookTest::forgetEarlierRuns() {
  tp.printers.printer(1).paper.clear();
  tp.printers.printer(1).reportsEnded = 0;
  tp.terminal.resetBeeps();
}

LogbookProfile SampleLogbookTest::savedProfile() const {
  const ProfileRead read = parseProfile(tp.readFile("pl.dat"));
  EXPECT_TRUE(read.profile.has_value()) << read.problem;
  // An unreadable profile fails the test above, yet an empty one is returned so that the caller
  // can go on.
  return read.profile.value_or(LogbookProfile{});
}

}  // namespace logbook
