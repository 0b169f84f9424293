#include "logbook/logbook.h"
#include "logbook/model/currency_entries.h"
#include "suite/bars.h"

namespace logbook {
namespace {

// The message, beep and pause that end a reset which changed nothing.
void showNoActionTaken(suite::Platform& platform, std::string_view reason) {
  suite::useNormalColors(platform);
  platform.console.clear();
  if (!reason.empty()) platform.console.writeAt(10, 10, reason);
  platform.console.writeAt(12, 30, "NO ACTION TAKEN");
  suite::beep(platform);
  suite::pause(platform, 3);
}

}  // namespace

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
    showNoActionTaken(platform_, {});
    return Screen::leave;
  }
  // The log goes first: when it cannot be emptied the totals stay as they
  // are, so they keep matching the flights still in it.
  if (const suite::DiskStatus emptied = platform_.disk.replaceFile(flightLogFile_, ""); !emptied.ok()) {
    showNoActionTaken(platform_, "The flight log cannot be emptied: " + emptied.reason);
    return Screen::leave;
  }
  clearLoggedData(logbook_);
  profileChanged_ = true;
  return Screen::leave;
}

}  // namespace logbook
