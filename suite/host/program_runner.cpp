#include "suite/host/program_runner.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "suite/base/exits.h"
#include "suite/host/child_programs.h"
#include "suite/host/curses_terminal.h"
#include "suite/host/end_signals.h"
#include "suite/host/io/file_lock.h"
#include "suite/host/io/host_printers.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/io/state_file_load.h"
#include "suite/host/io/system_clock.h"
#include "suite/host/io/write_signals.h"
#include "suite/host/pdf_loader.h"
#include "suite/ui/dialogs.h"
#include "suite/ui/key_wait.h"
#include "suite/ui/menu_return.h"

namespace suite::host {
namespace fs = std::filesystem;
namespace {

constexpr int kFailed = 1;

// How a program run ended: what comes next, and the exit status when that
// is not the menu program.
struct Outcome {
  ProgramEnd::Next next = ProgramEnd::Next::exitToSystem;
  int exitStatus = 0;
  std::vector<std::string> printerNotes;  // why a printer was not ready or failed
};

// The exit status of a program ended by the system: as if the signal had
// ended it, a hang-up 129 and a termination 143.
int endStatus(EndRequest request) { return request == EndRequest::hangUp ? 128 + SIGHUP : 128 + SIGTERM; }

// Messages go out through the C library's standard error: the programs
// start without the C++ streams, whose set-up costs each start time.
void tell(const std::string& text) { std::fputs(text.c_str(), stderr); }

std::string programName(int argc, char** argv) {
  return argc > 0 && argv[0] != nullptr ? fs::path(argv[0]).filename().string() : "program";
}

// Runs program on the machine. Everything the platform holds (the terminal,
// an open printer destination) is given back before this returns, so a
// message written after it is seen and nothing is handed on to the menu.
Outcome runOnPlatform(const std::string& name, const std::function<void(Platform&)>& program,
                      Printing printing) {
  try {
    CursesTerminal terminal;
    SystemClock clock;
    PosixDisk disk(fs::current_path(), drivesFromEnvironment());
    HostPrinters printers(printerDestinationsFromEnvironment(), fs::current_path(), EndSignals::asked,
                          printing == Printing::reports ? loadedPdfPrinterPort : DocumentPorts(), name);
    Platform platform(terminal, clock, disk, printers);
    Outcome outcome;
    try {
      program(platform);
    } catch (const ProgramEnd& end) {
      outcome.next = end.next;
      outcome.exitStatus =
          end.next == ProgramEnd::Next::endRequested ? endStatus(end.request) : end.exitStatus;
    }
    outcome.printerNotes = printers.notes();
    return outcome;
  } catch (const std::exception& failure) {
    tell(name + ": " + failure.what() + "\n");
    return Outcome{ProgramEnd::Next::exitToSystem, kFailed, {}};
  }
}

// Replaces this program with the menu program, handing it the state file: the
// setting AV_MENU, else avrt beside this program, else avrt on the PATH.
// Returns only when none of them could be started.
void startMenu(const std::string& statePath) {
  std::fflush(nullptr);
  if (const char* menu = std::getenv("AV_MENU"); menu != nullptr && *menu != 0) {
    replaceProcessWith(menu, {statePath});
  }
  if (const std::optional<std::string> avrt = findSuiteProgram("avrt"))
    replaceProcessWith(*avrt, {statePath});
}

// The lock of the file the state names, when there is one to have; nothing
// when the file's drive or folder cannot be reached (the program then says
// so itself).
std::optional<FileLock> lockHeldFile(const std::optional<std::string>& dosName) {
  if (!dosName) return std::nullopt;
  const PosixDisk disk(fs::current_path(), drivesFromEnvironment());
  const PosixDisk::Resolved file = disk.resolve(*dosName);
  if (!file.status.ok()) return std::nullopt;
  return std::optional<FileLock>(std::in_place, file.path);
}

// Why a program may not run on its held file: the line for standard error
// and the three of the notice on the screen.
struct Refusal {
  std::string line;
  std::array<std::string, 3> notice;
};

std::string withCapital(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// Nothing when the program may run on the file.
std::optional<Refusal> refusalOf(const std::string& name, const HeldFile& held, const std::string& dosName,
                                 const FileLock& lock) {
  const std::string file = held.description + ' ' + dosName;
  if (lock.outcome() == FileLock::Outcome::impossible) {
    const std::string& reason = lock.reason();
    const std::size_t split = std::min(reason.find(" and "), reason.size());
    return Refusal{file + " cannot be locked against a second program: " + reason,
                   {withCapital(file) + " cannot be locked:", reason.substr(0, split),
                    split < reason.size() ? reason.substr(split + 1) + "." : std::string()}};
  }
  if (lock.outcome() != FileLock::Outcome::inUse) return std::nullopt;
  const std::string process = lock.holder() ? "(process " + std::to_string(*lock.holder()) + ")" : "";
  const std::string advice = "end that one, then start " + name + " again";
  return Refusal{
      file + " is in use by another program" + (process.empty() ? "" : " " + process) + "; " + advice,
      {withCapital(file) + " is in use by another program", process, withCapital(advice) + "."}};
}

// A refusal at a start from the menu: said on the screen as the programs'
// other early ends are, then back to the menu on any key.
void showRefusal(Platform& platform, const SuiteState& state, const HeldFile& held, const Refusal& refusal) {
  platform.colors = state.colors;
  showNotice(platform, {refusal.notice[0], refusal.notice[1], refusal.notice[2], "",
                        "Press any key to return to the menu."});
  waitAnyKey(platform);
  platform.console.clear();
  if (held.checksDataDisk) returnToMenu(platform, state);
  throw ProgramEnd{ProgramEnd::Next::startMenu};
}

bool startedFromMenu() {
  const char* setting = std::getenv(kStartedFromMenuSetting);
  return setting != nullptr && *setting != 0;
}

}  // namespace

int runStateProgram(int argc, char** argv, const HeldFile& held,
                    const std::function<void(Platform&, SuiteState&)>& program, Printing printing,
                    const std::function<std::vector<std::string>()>& endNotes) {
  ignoreWriteSignals();
  const std::string name = programName(argc, argv);
  if (argc < 2) {
    tell(name + ": no suite state; start " + name + " from the menu program avrt (" + name + " STATEFILE)\n");
    return kFailed;
  }
  const std::string statePath = argv[1];
  // A state that cannot be used ends the program before the terminal is touched.
  LoadedStateFile loaded = loadStateFile(statePath);
  if (loaded.problem != LoadedStateFile::Problem::none) {
    const bool notState = loaded.problem == LoadedStateFile::Problem::notSuiteState;
    tell(name + ": " + loaded.refusal + (notState ? "; start " + name + " from the menu program avrt" : "") +
         "\n");
    return kFailed;
  }
  const std::string& original = loaded.bytes;
  StateFile& file = loaded.file;
  SuiteState& state = loaded.state;
  const std::optional<std::string> heldName = held.dosName ? held.dosName(state) : std::nullopt;
  std::optional<FileLock> lock = lockHeldFile(heldName);
  const std::optional<Refusal> refusal = lock ? refusalOf(name, held, *heldName, *lock) : std::nullopt;
  if (refusal) {
    tell(name + ": " + refusal->line + "\n");
    if (!startedFromMenu()) return kFailed;
  }

  const Outcome outcome = runOnPlatform(
      name,
      [&](Platform& platform) {
        if (refusal) showRefusal(platform, state, held, *refusal);
        program(platform, state);
      },
      printing);
  for (const std::string& note : outcome.printerNotes) tell(name + ": " + note + "\n");
  if (endNotes) {
    for (const std::string& note : endNotes()) tell(name + ": " + note + "\n");
  }
  if (outcome.exitStatus != 0) return outcome.exitStatus;
  if (outcome.next != ProgramEnd::Next::startMenu) return 0;

  file.update(state);
  if (file.bytes() != original) {
    if (const DiskStatus written = replaceHostFile(statePath, file.bytes()); !written.ok()) {
      tell(name + ": cannot hand the suite state back in " + statePath + ": " + written.reason + "\n");
      return kFailed;
    }
  }
  if (lock) lock->release();
  startMenu(statePath);
  tell(name + ": the menu program avrt cannot be started; the suite state is in " + statePath + "\n");
  return 0;
}

std::optional<int> checkProgramCommandLine(const ProgramUsage& usage, int argc, char** argv) {
  const std::optional<CommandLineAnswer> answer = answerCommandLine(usage, argc, argv).answer;
  if (!answer) return std::nullopt;
  std::fputs(answer->text.c_str(), answer->toError ? stderr : stdout);
  return answer->status;
}

int runPlainProgram(int argc, char** argv, const std::function<void(Platform&)>& program, Printing printing) {
  ignoreWriteSignals();
  const std::string name = programName(argc, argv);
  const Outcome outcome = runOnPlatform(name, program, printing);
  for (const std::string& note : outcome.printerNotes) tell(name + ": " + note + "\n");
  return outcome.exitStatus;
}

}  // namespace suite::host
