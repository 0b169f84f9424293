/*
 * Shows a fixed page of advice between two bars, waits for one key and returns to the dial screen;
 * the settings and the directory are left as they are.
 */
#include "duat/screens/help_screen.h"

#include <string>

#include "duat/model/service_numbers.h"
#include "duat/screens/title_bar.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace duat {

Screen showHelpScreen(DuatContext& context) {
  suite::Console& console = context.platform.console;
  console.clear();
  showTitleBar(context.platform, 1, "H E L P   W I T H   D U A T");
  // The title bar leaves its own colours set, so the normal ones are chosen again before the text.
  suite::useNormalColors(context.platform);
  // The elements are std::string because the last one is joined at run time with the support
  // number; an empty element keeps a blank row.
  const std::string lines[] = {
      "  Check the baud rate, serial port, type of dialing (tone or pulse)",
      "  and any dialing code (for the telephone system in your building)",
      "  before you attempt to establish communications.",
      "",
      "  If you are unable to establish communications, do this:",
      "",
      "     1. Recheck the above parameters, then try again.",
      "",
      "     2. Exit Aviscribe, delete the file AVDUAT.DAT, restart",
      "        Aviscribe, then try again.",
      "",
      "     3. Try one of the manual dialing options (E71 or N81).  For",
      "        tone dialing systems, type ATDT (number) <Enter>.  For pulse",
      "        dialing, type ATDP (number) <Enter>.  If your modem is not",
      "        Hayes-compatible, consult its operating manual.  Sorry, KXR",
      "        product support cannot help with non-Hayes-compatible modems.",
      "",
      "     4. Try to communicate with a different program (like Procomm).",
      "        If the other program does not work, check your equipment.",
      "        If the other program does work, give us a call (" + std::string(kSupportTelephone) + ").",
  };
  // The twenty lines fill rows 3 to 22, which keeps them clear of the bar on row 25.
  int row = 3;
  for (const std::string& line : lines) console.writeAt(row++, 1, line);
  showTitleBar(context.platform, 25, "Press any key to continue...");
  suite::waitKey(context.platform);
  return Screen::dial;
}

}  // namespace duat
