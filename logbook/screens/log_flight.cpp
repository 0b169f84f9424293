#include <string>

#include "logbook/logbook.h"
#include "logbook/model/flight_code.h"
#include "logbook/model/flight_log.h"
#include "logbook/screens/aircraft_list.h"
#include "logbook/screens/notice.h"
#include "suite/bars.h"
#include "suite/key_wait.h"

namespace logbook {
namespace {

constexpr int kBlankWidth = 79;
constexpr int kNoticeRow = 23;
constexpr int kNoticeSeconds = 3;
constexpr int kAircraftRow = 15;
constexpr int kPromptColumn = 10;
constexpr int kMaxRemarks = 40;

}  // namespace

// The log step needs a flight total, and every figure must fit the packed
// flight code; a refusal leaves the flight in the grid.
bool Logbook::flightReadyToLog() {
  if (currentFlight_.categoryHours() < 0.01F) {
    suite::beep(platform_);
    return false;
  }
  for (float figure : currentFlight_.figures) {
    if (fitsPackedField(figure)) continue;
    suite::beep(platform_);
    platform_.console.writeAt(kNoticeRow, kPromptColumn,
                              "A flight figure above 6249.9 hours cannot be logged.");
    suite::pause(platform_, kNoticeSeconds);
    platform_.console.blankAt(kNoticeRow, 1, suite::Console::kColumns);
    return false;
  }
  return true;
}

// Asks which aircraft was flown, the date and the remarks, then appends the
// flight to the log and adds it to the totals. Esc at the aircraft or the
// remarks keeps the flight in the grid; Esc at the date drops it.
Screen Logbook::logFlight() {
  platform_.console.blankRows(4, 14, 1, kBlankWidth);
  showAircraftList(platform_, state_.aircraftList, 4);
  const std::optional<int> aircraft = askAircraft();
  if (!aircraft) return Screen::logbookRecompute;

  suite::Console& console = platform_.console;
  platform_.console.blankRows(4, 15, 1, kBlankWidth);
  console.writeAt(6, 12, "Enter date of flight:");
  const std::optional<std::string> date = enterDate(8, 25);
  if (!date) {
    dateCancelled_ = false;
    currentFlight_ = FlightHours{};
    return Screen::logbook;
  }

  console.writeAt(11, 12, "Begin entry with \"@\" for business use.");
  console.writeAt(10, 12, "From-To/Remarks (40 Char):");
  const FieldResult remarks = inputField(10, 39, InputMode::listTextInput, kMaxRemarks);
  if (remarks.fieldCancelled) return Screen::logbookRecompute;
  console.clear();
  return appendFlight(*date, *aircraft, remarks.fieldText);
}

// The number of a slot that holds an aircraft, or nothing on Esc.
std::optional<int> Logbook::askAircraft() {
  suite::Console& console = platform_.console;
  for (;;) {
    suite::clearKeyBar(platform_);
    console.writeAt(kAircraftRow, kPromptColumn, "Enter index number of aircraft of this flight:");
    const FieldResult answer = inputField(kAircraftRow, 57, InputMode::wholeNumberInput);
    if (answer.fieldCancelled) return std::nullopt;
    if (isAircraftSlot(answer.fieldValue, state_.aircraftList)) return static_cast<int>(answer.fieldValue);
    suite::beep(platform_);
    console.blankAt(kAircraftRow, kPromptColumn, 69);
  }
}

// The record goes to the log first; only when it is there do the totals
// grow. A failed append logs nothing and keeps the flight in the grid.
Screen Logbook::appendFlight(const std::string& dateText, int aircraft, const std::string& remarks) {
  const FlightRecord record{flightCode(dateText, aircraft, currentFlight_), remarks};
  const suite::DiskStatus status = appendFlightRecord(platform_.disk, flightLogFile_, record);
  if (!status.ok()) {
    showNotice(platform_, {"The flight could not be added to " + flightLogFile_ + ":", status.reason + ".",
                           "", "Nothing has been logged; the flight stays in the grid.",
                           "Press any key to return to the logbook."});
    readKey();
    return Screen::logbook;
  }
  addToTotals(logbook_.hourTotals, currentFlight_);
  currentFlight_ = FlightHours{};
  profileChanged_ = true;
  return Screen::logbook;
}

}  // namespace logbook
