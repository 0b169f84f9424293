#include "logbook/screens/log_flight.h"

#include <optional>
#include <string>

#include "logbook/model/flight_code.h"
#include "logbook/model/flight_log.h"
#include "logbook/screens/aircraft_list.h"
#include "logbook/screens/date_entry.h"
#include "suite/ui/bars.h"
#include "suite/ui/dialogs.h"
#include "suite/ui/field_input.h"
#include "suite/ui/key_wait.h"

namespace logbook {
namespace {

constexpr int kBlankWidth = 79;
constexpr int kNoticeRow = 23;
constexpr int kNoticeSeconds = 3;
constexpr int kAircraftRow = 15;
constexpr int kPromptColumn = 10;
constexpr int kMaxRemarks = 40;

// The number of a slot that holds an aircraft, or nothing on Esc.
std::optional<int> askAircraft(LogbookContext& context) {
  suite::Platform& platform = context.platform;
  for (;;) {
    suite::clearKeyBar(platform);
    platform.console.writeAt(kAircraftRow, kPromptColumn, "Enter index number of aircraft of this flight:");
    const suite::FieldResult answer =
        suite::inputField(platform, kAircraftRow, 57, suite::InputMode::wholeNumberInput);
    if (answer.fieldCancelled) return std::nullopt;
    if (isAircraftSlot(answer.fieldValue, context.state.aircraftList))
      return static_cast<int>(answer.fieldValue);
    suite::beep(platform);
    // Wipes the question and the refused number, columns 10 to 78, before asking again.
    platform.console.blankAt(kAircraftRow, kPromptColumn, 69);
  }
}

// The record and the totals that include it are saved together, over the
// profile as last saved; a failure logs nothing and keeps the flight in the grid.
Screen appendFlight(LogbookContext& context, const std::string& dateText, int aircraft,
                    const std::string& remarks) {
  suite::Platform& platform = context.platform;
  const FlightRecord record{flightCode(dateText, aircraft, context.currentFlight), remarks};
  // A copy is raised first, so a failed commit leaves savedProfile as it was. Starting from
  // savedProfile and not from logbook keeps unsaved edits of the upper screen out of this commit.
  LogbookProfile saved = context.savedProfile;
  addToTotals(saved.hourTotals, context.currentFlight);
  const CommitResult logged = commitFlight(platform.disk, context.files, saved, record);
  if (logged.outcome == CommitResult::Outcome::notDone) {
    suite::showNotice(platform,
                      {"The flight could not be added to " + context.files.flightLogFile + ":",
                       logged.problem + ".", "", "Nothing has been logged; the flight stays in the grid.",
                       "Press any key to return to the logbook."});
    suite::waitKey(platform);
    return Screen::logbook;
  }
  // A pending flight counts as logged: after the notice it runs on to the lines below, which add
  // it to the totals and empty the grid, so it is not entered a second time.
  if (logged.outcome == CommitResult::Outcome::pending) {
    suite::showNotice(platform, {"The flight could not be saved completely:", logged.problem + ".", "",
                                 "It will be logged with its totals when the logbook starts again.",
                                 "Press any key to return to the logbook."});
    suite::waitKey(platform);
  }
  context.savedProfile = saved;
  addToTotals(context.logbook.hourTotals, context.currentFlight);
  // Must come last, since both calls of addToTotals read the flight that is emptied here.
  context.currentFlight = FlightHours{};
  return Screen::logbook;
}

}  // namespace

bool flightReadyToLog(LogbookContext& context) {
  suite::Platform& platform = context.platform;
  if (context.currentFlight.categoryHours() < 0.01F) {
    suite::beep(platform);
    return false;
  }
  // The record stores figures in packed fields of limited range, so a single figure too large
  // stops the whole flight, before any question is asked.
  for (float figure : context.currentFlight.figures) {
    if (fitsPackedField(figure)) continue;
    suite::beep(platform);
    platform.console.writeAt(kNoticeRow, kPromptColumn,
                             "A flight figure above 6249.9 hours cannot be logged.");
    suite::pause(platform, kNoticeSeconds);
    platform.console.blankAt(kNoticeRow, 1, suite::Console::kColumns);
    return false;
  }
  return true;
}

Screen logFlight(LogbookContext& context) {
  suite::Console& console = context.platform.console;
  console.blankRows(4, 14, 1, kBlankWidth);
  showAircraftList(context.platform, context.state.aircraftList, 4);
  const std::optional<int> aircraft = askAircraft(context);
  if (!aircraft) return Screen::logbookRecompute;

  // Row 15 is included this time to remove the aircraft question along with the list.
  console.blankRows(4, 15, 1, kBlankWidth);
  console.writeAt(6, 12, "Enter date of flight:");
  const std::optional<std::string> date = enterDate(context.platform, 8, 25);
  // Esc at the date empties the grid, whereas Esc at the aircraft or the remarks returns with
  // currentFlight unchanged.
  if (!date) {
    context.currentFlight = FlightHours{};
    return Screen::logbook;
  }

  console.writeAt(11, 12, "Begin entry with \"@\" for business use.");
  console.writeAt(10, 12, "From-To/Remarks (40 Char):");
  const suite::FieldResult remarks =
      suite::inputField(context.platform, 10, 39, suite::InputMode::listTextInput, kMaxRemarks);
  if (remarks.fieldCancelled) return Screen::logbookRecompute;
  console.clear();
  return appendFlight(context, *date, *aircraft, remarks.fieldText);
}

}  // namespace logbook
