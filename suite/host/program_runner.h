#pragma once

#include <functional>

#include "suite/platform.h"
#include "suite/suite_state.h"

namespace suite::host {

// Runs a program of the suite that borrows the suite state: argv[1] names the
// state file. Sets up the terminal, clock, disk and printers, runs program,
// and catches the program end: the terminal is restored on every way out
// (signals and crashes included); on a start of the menu program the state is
// written back (only the fields the program changed) and the menu program
// replaces this one. Without a readable state file the program runs with an
// empty state, which its start-up guard refuses. Returns the exit status.
int runStateProgram(int argc, char** argv, const std::function<void(Platform&, SuiteState&)>& program);

// Runs a program that takes no suite state (the library export).
int runPlainProgram(int argc, char** argv, const std::function<void(Platform&)>& program);

}  // namespace suite::host
