#include "logbook/screens/reset_hours.h"

#include "logbook/model/currency_entries.h"
#include "suite/ui/bars.h"
#include "suite/ui/dialogs.h"
#include "suite/ui/field_input.h"
#include "suite/ui/key_wait.h"

namespace logbook {

Screen resetLogbookHours(LogbookContext& context) {
  suite::Platform& platform = context.platform;
  suite::Console& console = platform.console;
  suite::useNormalColors(platform);
  console.clear();
  suite::showBar(platform, 1, "R E S E T   L O G B O O K   H O U R S");
  console.writeAt(11, 10, "This function will reset ALL logged data back to zero.");
  console.writeAt(13, 10, "Are you SURE you wish to do this (YES/NO)");
  suite::showBar(platform, 25, "Type YES or NO and press enter.      Esc");
  const suite::FieldResult answer = suite::inputField(platform, 13, 53, suite::InputMode::textInput);
  // The text must equal YES exactly; Esc, an empty field or any other text ends without touching
  // the log or the profile.
  if (answer.fieldCancelled || answer.fieldText != "YES") {
    console.clear();
    console.writeAt(12, 30, "NO ACTION TAKEN");
    suite::beep(platform);
    suite::pause(platform, 3);
    return Screen::leave;
  }
  // The emptied log and the zeroed profile are saved together.
  LogbookProfile cleared = context.logbook;
  // Clearing a copy leaves context.logbook intact in case the commit is not done.
  clearLoggedData(cleared);
  const CommitResult reset = commitReset(platform.disk, context.files, cleared);
  // Nothing has changed on disk, so this returns before the context is touched.
  if (reset.outcome == CommitResult::Outcome::notDone) {
    suite::showNotice(platform, {"The flight log " + context.files.flightLogFile + " could not be emptied:",
                                 reset.problem + ".", "", "Nothing has been reset.",
                                 "Press any key to return to the menu."});
    suite::waitKey(platform);
    return Screen::leave;
  }
  // A pending reset does not return here: it will be finished at the next start, so the context
  // must already hold the zeroed profile.
  if (reset.outcome == CommitResult::Outcome::pending) {
    suite::showNotice(platform, {"The reset could not be saved completely:", reset.problem + ".", "",
                                 "It will be finished when the logbook starts again.",
                                 "Press any key to return to the menu."});
    suite::waitKey(platform);
  }
  // Both profiles are replaced, so the current one and the saved one stay equal.
  context.logbook = cleared;
  context.savedProfile = cleared;
  return Screen::leave;
}

}  // namespace logbook
