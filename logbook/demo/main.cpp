/*
 * Runs the demonstration writer from the command line: the arguments are checked, the directory
 * becomes the disk that writeDemoLogbook works on, and its outcome is turned into a message and an
 * exit status. Messages about the outcome go to standard error, and a successful run prints
 * nothing.
 */
#include <iostream>
#include <string>

#include "logbook/demo/demo_files.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/io/write_signals.h"
#include "suite/program/command_line.h"

// avpl-demo DIRECTORY MM-DD-YY: writes a demonstration "pl.dat" and
// "pllog.dat" for that suite date into the directory. Files already there are
// left as they are.
namespace {

const suite::ProgramUsage kDemoUsage{
    "avpl-demo", "DIRECTORY MM-DD-YY",
    "Writes a demonstration logbook (pl.dat and pllog.dat: a pilot, three dozen\n"
    "flights of two years and currency entries) around the suite date MM-DD-YY\n"
    "into DIRECTORY. A logbook already there is left as it is.\n",
    2, 2};

}  // namespace

int main(int argc, char** argv) {
  // A status here means the run is over already; past this point both arguments are there to be
  // read.
  if (const auto status = suite::checkCommandLine(kDemoUsage, argc, argv, std::cout, std::cerr))
    return *status;
  suite::host::ignoreWriteSignals();
  suite::host::PosixDisk disk(argv[1], {});
  const logbook::DemoFilesOutcome outcome = logbook::writeDemoLogbook(disk, argv[2]);
  switch (outcome.result) {
    case logbook::DemoFilesOutcome::Result::written: break;
    case logbook::DemoFilesOutcome::Result::alreadyThere:
      std::cerr << "avpl-demo: " << argv[1] << " already holds " << outcome.file
                << "; the logbook is left as it is\n";
      // A logbook already there is reported but still ends with status 0; a bad date gives 2 and a
      // failed write 1.
      break;
    case logbook::DemoFilesOutcome::Result::notADate:
      std::cerr << "avpl-demo: " << argv[2] << " is not a date of the form MM-DD-YY\n";
      return 2;
    case logbook::DemoFilesOutcome::Result::failed:
      std::cerr << "avpl-demo: cannot write " << outcome.file << " in " << argv[1] << ": " << outcome.reason
                << "\n";
      return 1;
  }
  return 0;
}
