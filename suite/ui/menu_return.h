#pragma once

#include <string_view>

#include "suite/program/platform.h"
#include "suite/program/suite_state.h"

namespace suite {

// Whether the date of a state marks a suite state handed over: 2 characters or more.
bool holdsSuiteState(std::string_view suiteDate);

// Ends the program at once, screen cleared, when suiteDate holds no state.
// Throws ProgramEnd (exit to the system).
void checkSuiteState(Platform& platform, std::string_view suiteDate);

// Makes sure the data disk is in the data drive (the probe file "avwrnd.dat"
// there), prompting until it is, then ends the program so main starts the
// menu program with the state. Throws ProgramEnd; never returns.
[[noreturn]] void returnToMenu(Platform& platform, const SuiteState& state);
// Alt+Q: the logbook function becomes the quit code, then returnToMenu.
// Nothing is saved.
[[noreturn]] void quitToMenu(Platform& platform, SuiteState& state);

}  // namespace suite
