#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "suite/testing/tmux_driver.h"

namespace suite::testing {

// A failure that strace injects into the system calls of a real program: the
// calls named in syscalls ("rename,renameat,renameat2") fail with error
// ("EIO", "ENOSPC") at the when-th of them (strace's FIRST[..LAST][+STEP]).
// With a file, only calls that work on a descriptor open on it, or name it
// first, count (strace -P; a rename is matched by its first name only, which
// is the random one of a temporary); without one, every call of those names
// does, which suits the calls only data files get (fsync, rename).
struct InjectedFault {
  std::string syscalls;
  std::string error;
  std::filesystem::path file{};
  std::string when = "1";
};

// Where strace is, for requireEndToEnd.
constexpr const char* kStrace = "strace";

// Starts program with its arguments in directory under strace with the
// fault, on the screen of tmux (see TmuxDriver::start; the leak check of a
// sanitizer build is turned off, since it cannot run under a tracer). The
// traced calls go to log, each descriptor with its file (strace -y).
bool startWithFault(TmuxDriver& tmux, const InjectedFault& fault, const std::filesystem::path& log,
                    const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& directory, TmuxDriver::Environment env = {});

// The lines of the log that strace marks as injected.
std::vector<std::string> injectedCalls(const std::filesystem::path& log);

// The names in directory that are not in expected: what a write left beside
// the files (temporaries, an intent).
std::vector<std::string> unexpectedFiles(const std::filesystem::path& directory,
                                         const std::vector<std::string>& expected);

}  // namespace suite::testing
