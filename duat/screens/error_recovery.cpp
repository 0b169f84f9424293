/*
 * Shows the message of a failure code, beeps, waits up to five seconds and hands control back to
 * the dial screen, with the selection made valid and the cursor hidden first.
 */
#include "duat/screens/error_recovery.h"

#include "duat/model/failure_messages.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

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
