/*
 * Shows a failure's message on a cleared screen for up to five seconds and returns to the dial
 * screen, with the selection first brought into range.
 */
#include "duat/screens/error_recovery.h"

#include "duat/model/failure_messages.h"
#include "suite/input/key_wait.h"
#include "suite/screen/bars.h"

namespace duat {

Screen recoverFromFailure(DuatContext& context, int failureCode) {
  suite::Console& console = context.platform.console;
  context.selectedEntry = validSelection(context.selectedEntry);
  console.showCursor(false);
  console.clear();
  console.writeAt(8, 10, failureMessage(failureCode));
  suite::beep(context.platform);
  suite::pause(context.platform, 5);
  return Screen::dial;
}

}  // namespace duat
