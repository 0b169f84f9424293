/*
 * Checks the command line, returning at once if that yields a status; otherwise gives the runner
 * the profile file to hold and a callback that runs a Logbook until it throws.
 */
#include "logbook/logbook.h"
#include "logbook/usage.h"
#include "suite/host/program_runner.h"

int main(int argc, char** argv) {
  if (const auto status = suite::host::checkProgramCommandLine(logbook::kLogbookUsage, argc, argv)) {
    return *status;
  }
  const suite::host::HeldFile logbookFile{logbook::heldLogbookFile, "the logbook", true};
  return suite::host::runStateProgram(
      argc, argv, logbookFile,
      [](suite::Platform& platform, suite::SuiteState& state) {
        logbook::Logbook(platform, state).startLogbook();
      },
      suite::host::Printing::reports);
}
