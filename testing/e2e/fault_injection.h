#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/doubles/test_platform.h"
#include "testing/e2e/tmux_driver.h"

namespace suite::testing {

// A failure that strace injects into the system calls of a real program: the
// calls named in syscalls ("rename,renameat,renameat2") fail with error
// ("EIO", "ENOSPC") at the when-th of them (strace's FIRST[..LAST][+STEP]).
// With a file (a name in the program's directory), only calls that work on a
// descriptor open on it, or name it first, count (strace -P; a rename is
// matched by its first name only, the random one of a temporary); without
// one, every call of those names does, which suits the calls only data files
// get (fsync, rename). With a signal ("SIGXFSZ"), the failing calls also
// raise it, as the system does for some failures.
struct InjectedFault {
  std::string syscalls;
  std::string error;
  std::string file{};
  std::string when = "1";
  std::string signal{};
};

// One row of a table of faults: its name for the trace, the fault, what the
// trace lines of the failing calls hold (a path, or the start of a
// temporary's name), what the screen shows then, and how many calls fail.
struct FaultCase {
  const char* what;
  InjectedFault fault;
  const char* call;
  const char* shown;
  std::size_t calls = 1;
};

// The calls that rename a file.
constexpr const char* kRenames = "rename,renameat,renameat2";

// The tool to name to requireEndToEnd.
constexpr const char* kStrace = "strace";

// One real program run under strace with the fault of a case (which must
// outlive it), on the screen of tmux, in a fresh directory (files). The calls
// strace traces go to "strace.log" there, each descriptor with its file
// (strace -y).
class FaultedProgram {
 public:
  static constexpr const char* kTraceLog = "strace.log";

  explicit FaultedProgram(const FaultCase& fault) : fault_(fault) {}

  // Starts program (a path) with its arguments and settings (see
  // TmuxDriver::start; the leak check of a sanitizer build is turned off,
  // since it cannot run under a tracer), and waits until it shows shown.
  ::testing::AssertionResult start(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& shown, TmuxDriver::Environment env = {});
  // Sends keys and waits until the screen shows text.
  ::testing::AssertionResult shows(const std::vector<std::string>& keys, const std::string& text);
  // Success when strace injected the fault into the calls of the case.
  ::testing::AssertionResult injectedAsPlanned() const;
  // The names in the directory beyond kept and the trace log: what a write
  // left beside the files (temporaries, an intent).
  std::vector<std::string> filesBeside(const std::vector<std::string>& kept) const;
  // Q in the menu the program has started ends the run with status 0.
  ::testing::AssertionResult quitTheMenu();

  TestPlatform files;
  TmuxDriver tmux;

 private:
  const FaultCase& fault_;
};

}  // namespace suite::testing
