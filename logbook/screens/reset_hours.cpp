#include "logbook/screens/reset_hours.h"

#include "logbook/model/currency_entries.h"
#include "suite/bars.h"
#include "suite/dialogs.h"
#include "suite/field_input.h"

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
  if (answer.fieldCancelled || answer.fieldText != "YES") {
    console.clear();
    console.writeAt(12, 30, "NO ACTION TAKEN");
    suite::beep(platform);
    suite::pause(platform, 3);
    return Screen::leave;
  }
  // The log goes first: when it cannot be emptied the totals stay as they
  // are, so they keep matching the flights still in it.
  if (const suite::DiskStatus emptied = platform.disk.replaceFile(context.flightLogFile, ""); !emptied.ok()) {
    suite::showNotice(
        platform, {"The flight log " + context.flightLogFile + " could not be emptied:", emptied.reason + ".",
                   "", "Nothing has been reset.", "Press any key to return to the menu."});
    suite::waitKey(platform);
    return Screen::leave;
  }
  clearLoggedData(context.logbook);
  context.profileChanged = true;
  return Screen::leave;
}

}  // namespace logbook
