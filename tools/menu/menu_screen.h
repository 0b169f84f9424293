#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/base/clock.h"
#include "suite/program/platform.h"
#include "suite/program/suite_state.h"

namespace menu {

// What the menu stand-in starts next.
enum class MenuChoice { logbook, printLogbook, resetHours, libraryExport, duat, quit };

// The program a choice starts ("avpl", "avlx", "avduat"; empty for quit).
std::string programOf(MenuChoice choice);
// The logbook function a choice asks for (1, 2, 3), 0 for the other programs.
int logbookFunctionOf(MenuChoice choice);

// The one menu screen: shows the choices in the suite's colours, the library
// files the export would miss and the function the logbook handed back last, waits for a choice, and refuses
// a program that isAvailable says is not built, with a line saying so. A notice (what went wrong last time)
// stands on the message line at first.
MenuChoice showMenu(suite::Platform& platform, const suite::SuiteState& state,
                    const std::function<bool(std::string_view program)>& isAvailable,
                    std::string_view notice = {});

// The files the library export needs in the current directory that are not
// there, by their upper-case names, in the order the export looks for them.
std::vector<std::string> missingLibraryFiles(suite::FileFinder& finder);

// The suite date of a day: MM-DD-YY.
std::string suiteDateOf(const suite::CalendarTime& day);

// A new state file for a first start: today's date as MM-DD-YY, the standard
// colours, storage option 0, the current directory as the data drive and a
// few aircraft.
std::string newStateFile(const suite::CalendarTime& today);

}  // namespace menu
