#include "tools/menu/menu_program.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "suite/base/exits.h"
#include "suite/host/child_programs.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/program_runner.h"
#include "tools/menu/menu_screen.h"
#include "tools/menu/suite_date.h"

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

// The state file with the suite date of today (or the fixed date), made
// when there is none and written only when the date changes.
std::string datedStateFile(const std::string& statePath, const suite::CalendarTime& today) {
  std::string bytes;
  if (!suite::host::readHostFile(statePath, bytes).ok()) {
    bytes = newStateFile(today);
    if (const suite::DiskStatus made = suite::host::replaceHostFile(statePath, bytes); !made.ok())
      throw std::runtime_error("cannot create the state file " + statePath + ": " + made.reason);
    return bytes;
  }
  suite::StateFile file = suite::StateFile::parse(bytes);
  suite::SuiteState state = file.state();
  state.suiteDate = suiteDateOf(today);
  file.update(state);
  const std::string dated = file.bytes();
  if (dated == bytes) return bytes;
  if (const suite::DiskStatus written = suite::host::replaceHostFile(statePath, dated); !written.ok())
    throw std::runtime_error("cannot write today's date into the state file " + statePath + ": " +
                             written.reason);
  return dated;
}

// Shows the menu once; a logbook choice is written into the state file
// first, as the logbook reads it from there.
MenuRun chooseOnce(int argc, char** argv, const std::string& statePath, const std::string& notice,
                   const FixedDate& fixed) {
  MenuRun run;
  run.failedStatus = suite::host::runPlainProgram(argc, argv, [&](suite::Platform& platform) {
    const std::string bytes = datedStateFile(statePath, fixed.day ? *fixed.day : platform.clock.now());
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
  const FixedDate fixed = fixedSuiteDate(std::getenv(kFixedDateSetting));
  if (!fixed.problem.empty()) {
    std::fputs(("avrt: " + fixed.problem + "\n").c_str(), stderr);
    return 1;
  }
  suite::host::setSetting(suite::host::kStartedFromMenuSetting, "1", true);
  std::string notice;
  for (;;) {
    const MenuRun run = chooseOnce(argc, argv, statePath, notice, fixed);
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
