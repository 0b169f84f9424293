#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/model/flight_log.h"
#include "logbook/model/report_selection.h"
#include "logbook/tests/logbook_fixture.h"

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

// A pilot with totals and currency entries.
LogbookProfile sampleProfile();

// The probe line that goes ahead of every report.
inline const std::string kProbeLine = ".\r\n";
// The criteria of a run on the suite date 12-25-89.
PrintSelection defaultSelection();
// The first-page header of the sample pilot on 12-25-89.
std::string sampleHeader(const PrintSelection& selection = defaultSelection());

// What the report prints for flights, with their running totals.
class Printout {
 public:
  explicit Printout(const std::array<std::string, 31>& aircraftList) : aircraft_(aircraftList) {}
  // The two lines of each flight; their figures join the totals.
  std::string flights(const std::vector<FlightRecord>& records);
  // TOTALS over every flight given so far and the certification block.
  std::string end() const;

 private:
  std::array<std::string, 31> aircraft_;
  std::array<int, kHourColumns> totals_{};
};

}  // namespace logbook::testing

namespace logbook {

// The logbook fixture with the profile file of a pilot who has totals and
// currency entries.
class SampleLogbookTest : public LogbookTest {
 protected:
  SampleLogbookTest() { writeProfile(testing::sampleProfile()); }

  // Runs logbook function until the program returns to the menu program,
  // which it must do with the whole script used.
  void run(int function);
  LogbookProfile savedProfile() const;
  // The bytes printer 1 has taken.
  const std::string& paper() { return tp.printers.printer(1).paper; }
  // Forgets what earlier runs printed and beeped, for one more run.
  void forgetEarlierRuns();
};

}  // namespace logbook
