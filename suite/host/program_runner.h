#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "suite/host/io/host_printers.h"
#include "suite/program/command_line.h"
#include "suite/program/platform.h"
#include "suite/program/suite_state.h"

namespace suite::host {

// The data file a program keeps to itself while it runs: its DOS name as
// the state places it (nothing when the state names none), and what it is,
// for the refusal of a second start ("the logbook"). checksDataDisk: the
// program's way back to the menu makes sure of the data disk first.
struct HeldFile {
  std::function<std::optional<std::string>(const SuiteState&)> dosName;
  std::string description;
  bool checksDataDisk = false;
};

// Whether the program prints reports: then a printer destination "pdf:DIR"
// sets each report as a PDF document, through the module loaded for it
// (loadedPdfPrinterPort); a program that prints none never loads it.
enum class Printing { none, reports };

// The setting the menu program gives the programs it starts, so that one
// refused at its start goes back to the menu instead of to the shell.
constexpr const char* kStartedFromMenuSetting = "AV_FROM_MENU";

// Runs a program of the suite that borrows the suite state: argv[1] names the
// state file. The held file is locked for the run (FileLock) before the
// terminal is touched: when another program holds it, or no lock can be had,
// this one says so on standard error; started by hand it then draws nothing
// and ends with status 1, started from the menu (kStartedFromMenuSetting) it
// shows the same on the screen and goes back to the menu on a key. The lock
// is given up on every way out, before the menu program is started in this
// one's place.
// Sets up the terminal, clock, disk and printers, runs program, and catches
// the program end: the terminal is restored on every way out (signals and
// crashes included); on a start of the menu program the state is written
// back (only the fields the program changed) and the menu program replaces
// this one. A state file that cannot be read, or that holds no suite state,
// is reported on standard error before anything is drawn, with exit status
// 1. Returns the exit status: 0, 1 for a failure, 129 or 143 when the system
// asked the program to end. A program that prints says so (printing). The
// lines endNotes gives, if any, go to standard error once the terminal is
// given back, each after the program's name, whichever way the program ended;
// so do the printers' notes (why a printer was not ready or failed) first.
int runStateProgram(int argc, char** argv, const HeldFile& held,
                    const std::function<void(Platform&, SuiteState&)>& program,
                    Printing printing = Printing::none,
                    const std::function<std::vector<std::string>()>& endNotes = {});

// Checks a full-screen program's command line (checkCommandLine) and writes
// its answer, if any, on standard output or standard error; the exit status
// then, nothing when the program is to run.
std::optional<int> checkProgramCommandLine(const ProgramUsage& usage, int argc, char** argv);

// Runs a program that takes no suite state (the library export); the
// printers' notes go to standard error as above.
int runPlainProgram(int argc, char** argv, const std::function<void(Platform&)>& program,
                    Printing printing = Printing::none);

}  // namespace suite::host
