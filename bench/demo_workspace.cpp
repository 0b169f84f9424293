/*
 * Fills a temporary directory with a logbook, libraries and a state file, and pairs each program
 * with the screen row and text that show it has started.
 */
#include "bench/demo_workspace.h"

#include <fstream>

#include "bench/full_libraries.h"
#include "bench/logbook_files.h"

namespace bench {

DemoWorkspace::DemoWorkspace() {
  writeLogbook(directory(), {});
  buildDemoLibraries(directory());
  std::ofstream(directory() / "state.ini") << logbookStateText(1);
}

std::vector<FirstScreen> DemoWorkspace::firstScreens(const SuitePrograms& programs) {
  // avlx takes no state file and is known by its key bar on row 25, not by a title on row 1.
  return {{"avpl", programs.avpl, {"avpl", "state.ini"}, 1, U"P I L O T   L O G B O O K"},
          {"avlx", programs.avlx, {"avlx"}, 25, U"Alt-Xport"},
          {"avduat", programs.avduat, {"avduat", "state.ini"}, 1, U"D U A T   C O M M U N I C A T I O N"},
          {"avrt", programs.avrt, {"avrt", "state.ini"}, 1, U"S U I T E   M E N U"}};
}

}  // namespace bench
