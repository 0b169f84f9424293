/*
 * Runs a program on a new pseudo-terminal, carries bytes to and from it, and ends it together with
 * its process group. start prepares the terminal, then the reader, then the child, and gives them
 * to a ProgramLine only when all three succeeded. leader_ then names both the child and its group,
 * while collected_ and groupEnded_ record how far the ending has come. A program that ends by
 * itself is noticed by ended, and hangUp ends one from this side; both go through endGroup, which
 * runs at most once.
 */
#include "suite/host/io/program_line.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "suite/host/io/event_counts.h"
#include "suite/host/io/processes.h"

namespace suite::host {
namespace fs = std::filesystem;
namespace {

constexpr unsigned short kRows = 24;
constexpr unsigned short kColumns = 80;
// The search path when the environment has none, as the C library's.
constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";
// The pause between two looks at a group that is ending: with a grace of 1000 ms, at most about
// 100 looks.
constexpr auto kGroupLook = std::chrono::milliseconds(10);

speed_t speedConstant(int speed) {
  constexpr std::array<std::pair<int, speed_t>, 15> kSpeeds = {{{75, B75},
                                                                {110, B110},
                                                                {150, B150},
                                                                {300, B300},
                                                                {600, B600},
                                                                {1200, B1200},
                                                                {1800, B1800},
                                                                {2400, B2400},
                                                                {4800, B4800},
                                                                {9600, B9600},
                                                                {19200, B19200},
                                                                {38400, B38400},
                                                                {57600, B57600},
                                                                {115200, B115200},
                                                                {230400, B230400}}};
  for (const auto& [bits, constant] : kSpeeds) {
    if (bits == speed) return constant;
  }
  // A speed without an entry runs at 9600: 14400, for example, gives B9600.
  return B9600;
}

// The modes a login on a terminal starts with (as "stty sane" sets them),
// at the line's speed.
bool setSessionModes(int terminal, int lineSpeed) {
  termios mode{};
  // The present modes are read first because the control characters (c_cc) and some c_cflag bits
  // are kept from them.
  if (::tcgetattr(terminal, &mode) != 0) return false;
  mode.c_iflag = BRKINT | ICRNL | IXON | IMAXBEL;
  mode.c_oflag = OPOST | ONLCR;
  mode.c_cflag = (mode.c_cflag & ~(CSIZE | PARENB | CSTOPB)) | CS8 | CREAD | HUPCL;
  mode.c_lflag = ISIG | ICANON | IEXTEN | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE;
  cfsetispeed(&mode, speedConstant(lineSpeed));
  cfsetospeed(&mode, speedConstant(lineSpeed));
  const winsize size{kRows, kColumns, 0, 0};
  return ::tcsetattr(terminal, TCSANOW, &mode) == 0 && ::ioctl(terminal, TIOCSWINSZ, &size) == 0;
}

// This program's environment with the terminal's type, without a window
// size that would outvote the terminal's own.
std::vector<std::string> programEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view setting(*entry);
    // The "=" belongs to each prefix, so a setting such as TERMINFO=... is still passed on.
    if (setting.starts_with("TERM=") || setting.starts_with("LINES=") || setting.starts_with("COLUMNS="))
      continue;
    environment.emplace_back(setting);
  }
  environment.push_back("TERM=" + std::string(kProgramTerminalType));
  return environment;
}

std::optional<fs::path> programPath(const std::string& name, std::string& failure) {
  if (name.find('/') != std::string::npos) {
    if (runnable(name)) return fs::path(name);
    std::error_code error;
    failure = name + (fs::exists(name, error) ? ": not a program this user may run" : ": no such program");
    return std::nullopt;
  }
  // Only an unset PATH gives way to the default; one that is set but empty is searched as it is
  // and finds nothing.
  const char* path = std::getenv("PATH");
  if (std::optional<fs::path> found = findOnPath(name, path != nullptr ? path : kDefaultPath)) return found;
  failure = name + ": not found on the PATH";
  return std::nullopt;
}

// Gives -1 when the system has no such descriptor; ended then asks about the child itself at each
// call.
int openEndDescriptor(pid_t pid) {
  // The descriptor of a process is close-on-exec from the start.
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

}  // namespace

ProgramLine::Started ProgramLine::start(const std::vector<std::string>& words, int lineSpeed) {
  Started started;
  if (words.empty()) {
    started.failure = "no program named";
    return started;
  }
  const std::optional<fs::path> program = programPath(words.front(), started.failure);
  if (!program) return started;
  // O_NONBLOCK keeps read and write on this end from waiting, and O_NOCTTY keeps the terminal from
  // becoming this process's own controlling terminal.
  int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  char name[128];
  int near = -1;
  if (terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0 &&
      ::ptsname_r(terminal, name, sizeof name) == 0)
    near = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  // The near end stays open here until the program has it, so the modes
  // set on it are those it starts with.
  if (near < 0 || !setSessionModes(near, lineSpeed)) {
    closeDescriptor(near);
    closeDescriptor(terminal);
    started.failure = words.front() + ": no pseudo-terminal to start it on";
    return started;
  }
  std::unique_ptr<TerminalReader> reader = TerminalReader::start(terminal);
  // A reader that could not start counts as a failed start, so both cases share the clean-up
  // below.
  const int pid = reader == nullptr
                      ? -1
                      : startOnTerminal(*program, words, programEnvironment(), fs::current_path(), name);
  // Closed whether or not the start succeeded: a near end held open here would hide that the last
  // process using the terminal has gone.
  closeDescriptor(near);
  if (pid < 0) {
    // The reader was started on this descriptor, so it goes before the descriptor is closed.
    reader.reset();
    closeDescriptor(terminal);
    started.failure = words.front() + ": it could not be started";
    return started;
  }
  started.line.reset(new ProgramLine(terminal, static_cast<pid_t>(pid), std::move(reader)));
  return started;
}

// The end descriptor is opened before anything collects the child, so the id cannot yet have
// passed to another process. It uses the parameter because end_ is initialised before leader_.
ProgramLine::ProgramLine(int terminal, pid_t leader, std::unique_ptr<TerminalReader> reader)
    : terminal_(terminal), reader_(std::move(reader)), end_(openEndDescriptor(leader)), leader_(leader) {}

ProgramLine::~ProgramLine() { hangUp(); }

ssize_t ProgramLine::read(char* buffer, std::size_t size) {
  if (terminal_ < 0) {
    errno = EIO;
    return -1;
  }
  const ssize_t taken = reader_->take(buffer, size);
  // The terminal is read directly only when the reader is stopped and has nothing left; sooner,
  // newer bytes could overtake those it holds.
  if (taken >= 0 || errno != EAGAIN || !reader_->stopped()) return taken;
  return ::read(terminal_, buffer, size);
}

ssize_t ProgramLine::write(std::string_view bytes) {
  if (terminal_ < 0) {
    errno = EIO;
    return -1;
  }
  return ::write(terminal_, bytes.data(), bytes.size());
}

void ProgramLine::collectLeader(bool wait) {
  // Once collected, the id may be given to another process, so it is never waited for again.
  if (collected_) return;
  if (wait) {
    waitForChild(leader_);
    collected_ = true;
  } else {
    collected_ = endedChild(leader_).has_value();
  }
  if (collected_) closeDescriptor(end_);
}

bool ProgramLine::groupAlive() {
  // An uncollected leader is still a member of its group, and would make the group look alive for
  // the whole grace.
  collectLeader(false);
  return ::kill(-leader_, 0) == 0;
}

bool ProgramLine::ended() {
  // Its end descriptor is looked at first: a look at the child itself costs
  // far more, and this is asked at every read of its terminal.
  pollfd end{end_, POLLIN, 0};
  // A poll result of 0 means the program still runs; any other result, or no descriptor, leaves
  // the answer to collectLeader.
  if (!collected_ && end_ >= 0 && ::poll(&end, 1, 0) == 0) return false;
  collectLeader(false);
  if (collected_) reader_->stop();
  // The terminal stays open so that the last output can still be read. This call can take up to
  // the grace when other members of the group live on.
  if (collected_ && !groupEnded_) endGroup(false);
  return collected_;
}

// SIGHUP as a line that drops gives it (with SIGCONT for a stopped
// member), the grace, then SIGKILL for what is left.
void ProgramLine::endGroup(bool closeTerminal) {
  groupEnded_ = true;
  const bool alive = groupAlive();
  if (alive) {
    ::kill(-leader_, SIGHUP);
    ::kill(-leader_, SIGCONT);
  }
  // Closed before the grace, so members that ignore SIGHUP already find their terminal gone while
  // they are waited for.
  if (closeTerminal) closeDescriptor(terminal_);
  if (!alive) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangUpGraceMs);
  while (groupAlive() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kGroupLook);
  if (groupAlive()) ::kill(-leader_, SIGKILL);
}

void ProgramLine::hangUp() {
  // The reader stops first, since endGroup may close the terminal it reads.
  reader_->stop();
  if (!groupEnded_) endGroup(true);
  // Needed when ended has already ended the group, as that leaves the terminal open.
  closeDescriptor(terminal_);
  collectLeader(true);
}

}  // namespace suite::host
