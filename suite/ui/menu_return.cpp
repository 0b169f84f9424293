/*
 * Ends a program by throwing ProgramEnd, either to the system when no suite state came or to the
 * menu once the probe file is found.
 */
#include "suite/ui/menu_return.h"

#include <string>

#include "suite/base/exits.h"
#include "suite/ui/key_wait.h"

namespace suite {

bool holdsSuiteState(std::string_view suiteDate) { return suiteDate.size() >= 2; }

void checkSuiteState(Platform& platform, std::string_view suiteDate) {
  if (holdsSuiteState(suiteDate)) return;
  platform.console.clear();
  // Rendered here because no key wait, which would do it, comes before the throw.
  platform.terminal.render(platform.console);
  throw ProgramEnd{ProgramEnd::Next::exitToSystem};
}

void returnToMenu(Platform& platform, const SuiteState& state) {
  const std::string probe = state.dataDrive + "avwrnd.dat" + '\0';
  while (platform.finder.findFirst(probe) != find_status::kFound) {
    platform.console.clear();
    platform.console.writeAt(12, 20, "Insert Aviscribe disk #2 in the data drive.");
    platform.console.writeAt(13, 20, "Press any key when ready.");
    // Not waitKey: the program-wide key counts as any key here and cannot start another quit.
    waitAnyKey(platform);
  }
  throw ProgramEnd{ProgramEnd::Next::startMenu};
}

void quitToMenu(Platform& platform, SuiteState& state) {
  state.setLogbookFunction(SuiteState::kQuitLogbookFunction);
  returnToMenu(platform, state);
}

}  // namespace suite
