/*
 * Checks the command line first and, unless that already settles the exit status, runs the menu
 * and hands its status to the system.
 */
#include "suite/host/program_runner.h"
#include "tools/menu/menu_program.h"

namespace {

const suite::ProgramUsage kMenuUsage{
    "avrt", "[STATEFILE]",
    "A stand-in for the suite's menu program: it starts the pilot logbook, its\n"
    "printing and reset, the library export and the DUAT program, and is started\n"
    "again when the logbook or DUAT ends. STATEFILE is the suite state file\n"
    "(default avstate.ini in the current directory), made on the first start;\n"
    "each start writes today's date into it, or the date AV_SUITE_DATE gives as\n"
    "MM-DD-YY (a fixed date for tests and demonstrations). The programs are\n"
    "looked for beside avrt, then on PATH.\n",
    0, 1};

}  // namespace

int main(int argc, char** argv) {
  // A status here ends the run before the menu reads or makes a state file; an empty result lets
  // it go on.
  if (const auto status = suite::host::checkProgramCommandLine(kMenuUsage, argc, argv)) return *status;
  return menu::runMenuProgram(argc, argv);
}
