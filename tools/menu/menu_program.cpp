#include "tools/menu/menu_program.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "suite/base/exits.h"
#include "suite/host/child_programs.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/program_runner.h"
#include "tools/menu/menu_screen.h"

namespace menu {
namespace {

constexpr const char* kDefaultStateFile = "avstate.ini";

bool programBuilt(std::string_view program) { return suite::host::findSuiteProgram(program).has_value(); }

// One showing of the menu: the choice, or the exit status of a run that
// failed (no terminal, a state file that cannot be written).
struct MenuRun {
  std::optional<MenuChoice> choice;
  int failedStatus = 0;
};

// Shows the menu once; a logbook choice is written into the state file
// first, as the logbook reads it from there.
MenuRun chooseOnce(int argc, char** argv, const std::string& statePath, const std::string& notice) {
  MenuRun run;
  run.failedStatus = suite::host::runPlainProgram(argc, argv, [&](suite::Platform& platform) {
    std::string bytes;
    if (!suite::host::readHostFile(statePath, bytes).ok()) {
      bytes = newStateFile(platform.clock.now());
      if (!suite::host::replaceHostFile(statePath, bytes).ok()) {
        throw std::runtime_error("cannot create the state file " + statePath);
      }
    }
    suite::StateFile file = suite::StateFile::parse(bytes);
    suite::SuiteState state = file.state();
    platform.colors = state.colors;
    run.choice = showMenu(platform, state, programBuilt, notice);
    if (const int function = logbookFunctionOf(*run.choice); function != 0) {
      state.setLogbookFunction(static_cast<float>(function));
      file.update(state);
      if (!suite::host::replaceHostFile(statePath, file.bytes()).ok()) {
        throw std::runtime_error("cannot write the state file " + statePath);
      }
    }
    throw suite::ProgramEnd{suite::ProgramEnd::Next::exitToSystem};
  });
  return run;
}

}  // namespace

int runMenuProgram(int argc, char** argv) {
  const std::string statePath = argc > 1 ? argv[1] : kDefaultStateFile;
  std::string notice;
  for (;;) {
    const MenuRun run = chooseOnce(argc, argv, statePath, notice);
    if (run.failedStatus != 0) return run.failedStatus;
    const std::optional<MenuChoice> choice = run.choice;
    if (!choice || *choice == MenuChoice::quit) return 0;
    const std::string program = programOf(*choice);
    const std::optional<std::string> path = suite::host::findSuiteProgram(program);
    if (!path) {
      notice = program + " cannot be found.";
      continue;
    }
    if (*choice == MenuChoice::libraryExport) {
      if (suite::host::runChildProgram(*path, {}) < 0) notice = program + " could not be started.";
      continue;
    }
    suite::host::replaceProcessWith(*path, {statePath});
    notice = program + " could not be started.";
  }
}

}  // namespace menu
