#include "logbook/logbook.h"
#include "logbook/model/currency_entries.h"
#include "logbook/screens/notice.h"
#include "suite/bars.h"
#include "suite/key_wait.h"

namespace logbook {

Screen Logbook::resetLogbookHours() {
  suite::Console& console = platform_.console;
  suite::useNormalColors(platform_);
  console.clear();
  suite::showBar(platform_, 1, "R E S E T   L O G B O O K   H O U R S");
  console.writeAt(11, 10, "This function will reset ALL logged data back to zero.");
  console.writeAt(13, 10, "Are you SURE you wish to do this (YES/NO)");
  suite::showBar(platform_, 25, "Type YES or NO and press enter.      Esc");
  const FieldResult answer = inputField(13, 53, InputMode::textInput);
  if (answer.fieldCancelled || answer.fieldText != "YES") {
    console.clear();
    console.writeAt(12, 30, "NO ACTION TAKEN");
    suite::beep(platform_);
    suite::pause(platform_, 3);
    return Screen::leave;
  }
  // The log goes first: when it cannot be emptied the totals stay as they
  // are, so they keep matching the flights still in it.
  if (const suite::DiskStatus emptied = platform_.disk.replaceFile(flightLogFile_, ""); !emptied.ok()) {
    showNotice(platform_,
               {"The flight log " + flightLogFile_ + " could not be emptied:", emptied.reason + ".", "",
                "Nothing has been reset.", "Press any key to return to the menu."});
    readKey();
    return Screen::leave;
  }
  clearLoggedData(logbook_);
  profileChanged_ = true;
  return Screen::leave;
}

}  // namespace logbook
