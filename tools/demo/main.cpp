/*
 * Holds the usage text of avdemo, checks the command line against it and leaves the work to
 * runDemoProgram, whose result is the exit status.
 */
#include <iostream>

#include "suite/program/command_line.h"
#include "tools/demo/demo_program.h"

namespace {

const suite::ProgramUsage kDemoUsage{
    "avdemo", "DIRECTORY [CSVDIR]",
    "Lays out a demonstration of the suite in DIRECTORY (made when missing) and\n"
    "starts the menu avrt there: a pilot's logbook around today's date (pl.dat,\n"
    "pllog.dat), the suite state file avstate.ini and the navigation libraries,\n"
    "built from airports.csv, users.csv and vors.csv in CSVDIR (default: the demo\n"
    "data installed with the programs). What DIRECTORY already holds is kept, so\n"
    "a later start goes on where the last one ended; remove DIRECTORY to start\n"
    "over. Drive D: is DIRECTORY/drive_d; printed reports are appended to\n"
    "DIRECTORY/lpt1.prn unless AV_LPT1 names a printer.\n",
    1, 2};

}  // namespace

int main(int argc, char** argv) {
  // A status ends the program here, before runDemoProgram reads argv[1], which it does without
  // checking argc itself.
  if (const auto status = suite::checkCommandLine(kDemoUsage, argc, argv, std::cout, std::cerr))
    return *status;
  return demo::runDemoProgram(argc, argv);
}
