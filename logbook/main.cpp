#include "logbook/logbook.h"
#include "suite/host/program_runner.h"

int main(int argc, char** argv) {
  return suite::host::runStateProgram(argc, argv, [](suite::Platform& platform, suite::SuiteState& state) {
    logbook::Logbook(platform, state).startLogbook();
  });
}
