/*
 * Starts child programs through posix_spawn, collects their exit statuses, and reads /proc to tell
 * which processes exist and what they use. Each of the three starting functions copies its
 * arguments and environment into strings of its own and hands the kernel pointers into them. Two
 * of them also collect the child; startOnTerminal returns its pid, which the caller passes on to
 * waitForChild or endedChild. The queries by parent or group go through one scan of /proc, which
 * filters on the parsed stat fields. No state is kept here between calls: the kernel's process
 * table is the only record.
 */
#include "suite/host/io/processes.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sstream>

namespace suite::host {
namespace fs = std::filesystem;
namespace {

// The null-terminated array that posix_spawn takes for argv and envp. The pointers reach into the
// strings given, so texts must outlive the array and must not be changed or moved meanwhile.
// Callers therefore keep both vectors as locals until the spawn returns.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads until every write end of the pipe is closed. A read error also ends it, and what came
// before is returned.
std::string readAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// The exit code, 0 to 255, of a child that exited by itself; -1 for one ended by a signal, so a
// crash can't pass for an exit code.
int exitStatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The start of a child as a fresh login would make it: every signal at its
// default and none blocked, whatever this process ignores or blocks (under
// nohup a hang-up is ignored, and that would pass on to the program).
class FreshSignals {
 public:
  // The caller's flags are joined with the two signal flags. Without those, posix_spawn would
  // ignore the sets stored above them.
  explicit FreshSignals(short flags = 0) {
    posix_spawnattr_init(&attributes_);
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    posix_spawnattr_setflags(&attributes_,
                             static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
  }
  ~FreshSignals() { posix_spawnattr_destroy(&attributes_); }
  FreshSignals(const FreshSignals&) = delete;
  FreshSignals& operator=(const FreshSignals&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
};

}  // namespace

// stat follows links, so a link to a program counts. The regular file test keeps out directories,
// whose execute bit means search permission.
bool runnable(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first match in order wins. With "/usr/bin::/opt/x" the directories tried are /usr/bin and
// /opt/x: the empty entry is skipped rather than taken as the current directory. The last entry
// has no colon, so substr takes the whole rest and the loop breaks after it.
std::optional<fs::path> findOnPath(std::string_view name, std::string_view searchPath) {
  while (!searchPath.empty()) {
    const std::size_t colon = searchPath.find(':');
    const std::string_view directory = searchPath.substr(0, colon);
    if (!directory.empty()) {
      const fs::path candidate = fs::path(std::string(directory)) / name;
      if (runnable(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) break;
    searchPath.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

// The first of the arguments becomes the child's argv[0], as the program path is not added to
// them. When the pipe or the spawn fails, the result comes back as it was first made.
ProcessOutput runCapturingOutput(const fs::path& program, const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment) {
  ProcessOutput result;
  std::vector<std::string> argvTexts = arguments;
  std::vector<std::string> envTexts = environment;
  std::vector<char*> argv = pointersTo(argvTexts);
  std::vector<char*> envp = pointersTo(envTexts);
  int output[2];
  // Both ends close on exec, so the child keeps only the copy that dup2 makes as its standard
  // output; dup2 clears the flag on that copy.
  if (::pipe2(output, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const FreshSignals attributes;
  pid_t child = -1;
  const int failed =
      ::posix_spawn(&child, program.c_str(), &actions, attributes.get(), argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (failed == 0) {
    // Reading comes before waiting: a child that fills the pipe blocks until someone reads, and
    // waiting first would hang both. This process has closed its own write end by now, or the read
    // would never see the end.
    result.output = readAll(output[0]);
    result.status = waitForChild(child);
  }
  ::close(output[0]);
  return result;
}

MeasuredRun runMeasuringMemory(const fs::path& program, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment, const fs::path& directory) {
  MeasuredRun result;
  std::vector<std::string> argvTexts = arguments;
  std::vector<std::string> envTexts = environment;
  std::vector<char*> argv = pointersTo(argvTexts);
  std::vector<char*> envp = pointersTo(envTexts);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return result;
  // The child's own high-water mark, read while it runs: the one the system
  // keeps for a child that ended also holds this program's, which the child
  // shared until its exec.
  constexpr timespec kSample{0, 1'000'000};
  for (;;) {
    // Sampled before the check for the end, because endedChild reaps the child and its /proc entry
    // goes with it. A sample that finds no figure is 0, and the maximum keeps the earlier peak.
    result.peakBytes = std::max(result.peakBytes, peakMemoryBytes(child));
    if (const std::optional<int> status = endedChild(child)) {
      result.status = *status;
      return result;
    }
    ::nanosleep(&kSample, nullptr);
  }
}

// Returns the pid without waiting, or -1 when the spawn fails. The directory change comes first
// among the actions, so a relative device name is looked up in the new directory.
int startOnTerminal(const fs::path& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, const fs::path& directory,
                    const std::string& terminalDevice) {
  std::vector<std::string> argvTexts = arguments;
  std::vector<std::string> envTexts = environment;
  std::vector<char*> argv = pointersTo(argvTexts);
  std::vector<char*> envp = pointersTo(envTexts);
  // The new session comes before the opens: a session leader without a
  // controlling terminal takes the first terminal it opens as its own.
  const FreshSignals attributes(POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // Opened for reading and writing because output and error are duplicates of this one descriptor.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminalDevice.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
  pid_t child = -1;
  const int failed =
      ::posix_spawn(&child, program.c_str(), &actions, attributes.get(), argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? static_cast<int>(child) : -1;
}

// Blocks until the child ends and reaps it. A -1 also stands for a pid that can't be waited for,
// such as a child already collected.
int waitForChild(int pid) {
  int status = 0;
  while (::waitpid(static_cast<pid_t>(pid), &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return exitStatusOf(status);
}

// The same without blocking: nothing while the child runs, then its status once. That call reaps
// the child, so a later one for the same pid finds no child and gives -1.
std::optional<int> endedChild(int pid) {
  int status = 0;
  pid_t ended = 0;
  do ended = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  while (ended < 0 && errno == EINTR);
  if (ended == 0) return std::nullopt;
  return ended < 0 ? -1 : exitStatusOf(status);
}

void terminateChild(int pid) { ::kill(static_cast<pid_t>(pid), SIGTERM); }

int processId() { return static_cast<int>(::getpid()); }

// Sends the signal alone, to the process named by pid; no child of it changes state.
void signalChildEnded(int pid) { ::kill(static_cast<pid_t>(pid), SIGCHLD); }

namespace {

// The text of a file of /proc, empty when it cannot be read. A process that
// ends while its file is read makes the read fail (ESRCH), which the C++
// streams would throw as an exception; it is simply gone.
std::string procFileText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Text read before the failure is dropped, so callers never parse half a record.
      if (got < 0) text.clear();
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

// The fields of /proc/PID/stat after the command name (which is in
// parentheses and may hold blanks): the state first, then the parent, the
// process group ...; none when there is no such process.
std::vector<std::string> statFields(const std::string& pid) {
  const std::string stat = procFileText("/proc/" + pid + "/stat");
  // The last parenthesis is the one that counts, as the name may hold some itself: "42 (a) b) S 1
  // 42" splits after "b)" and gives S, 1, 42. The 2 skips the parenthesis and the blank after it.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 > stat.size()) return {};
  std::stringstream fields(stat.substr(close + 2));
  std::vector<std::string> values;
  for (std::string field; fields >> field;) values.push_back(field);
  return values;
}

// The processes whose stat fields pass keep.
template <typename Keep>
std::vector<int> processesWhere(Keep keep) {
  std::vector<int> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only all-digit names are processes; entries such as "self" or "meminfo" are passed over.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::vector<std::string> fields = statFields(name);
    // At least three fields means keep may read state, parent and group (0 to 2) unchecked. A
    // process that ended since the listing has none and is left out.
    if (fields.size() >= 3 && keep(fields)) found.push_back(std::stoi(name));
  }
  return found;
}

}  // namespace

// A zombie has ended and merely awaits its parent's wait, so it does not count as running.
bool processRunning(int pid) {
  const std::vector<std::string> fields = statFields(std::to_string(pid));
  return !fields.empty() && fields[0] != "Z";
}

// The name of the effective user, or empty when the user database has no entry for it.
std::string userName() {
  const passwd* user = ::getpwuid(::geteuid());
  return user != nullptr && user->pw_name != nullptr ? std::string(user->pw_name) : std::string();
}

std::vector<int> runningProcessesOfGroup(int group) {
  const std::string wanted = std::to_string(group);
  return processesWhere(
      [&](const std::vector<std::string>& fields) { return fields[2] == wanted && fields[0] != "Z"; });
}

std::vector<int> runningChildrenOf(int pid) {
  const std::string wanted = std::to_string(pid);
  return processesWhere(
      [&](const std::vector<std::string>& fields) { return fields[1] == wanted && fields[0] != "Z"; });
}

std::vector<int> zombieChildrenOf(int pid) {
  const std::string wanted = std::to_string(pid);
  return processesWhere(
      [&](const std::vector<std::string>& fields) { return fields[1] == wanted && fields[0] == "Z"; });
}

double cpuSeconds(int pid) {
  const std::vector<std::string> values = statFields(std::to_string(pid));
  // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
  if (values.size() < 13) return 0.0;
  // Ticks of user and system time together: 250 and 50 at 100 ticks a second make 3.0 seconds.
  const double ticks = static_cast<double>(std::stoll(values[11]) + std::stoll(values[12]));
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::size_t peakMemoryBytes(int pid) {
  std::istringstream in(procFileText("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(in, line);) {
    // The line gives kibibytes, as in "VmHWM: 2048 kB", which makes 2097152 bytes; stoull skips
    // the leading blanks and stops at the unit. A zombie has no such line and yields 0.
    if (line.rfind("VmHWM:", 0) == 0) return static_cast<std::size_t>(std::stoull(line.substr(6))) * 1024;
  }
  return 0;
}

// lstat looks at the name itself, so a link to a socket stays, as does a file of another kind.
void removeSocket(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) ::unlink(path.c_str());
}

}  // namespace suite::host
