/*
 * Carries printer text to files, devices and shell commands, and works out the three destinations
 * from environment settings. A port opens itself on the first status() or send() and keeps its
 * descriptor between calls; a failed write stays recorded until endReport() closes the port and
 * clears it, so the next report starts afresh. Waits on a busy destination or a finishing command
 * are cut into short slices when the port was given a callback that tells whether the program is
 * asked to end.
 */
#include "suite/host/io/host_printers.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "suite/host/io/processes.h"

extern char** environ;

namespace suite::host {
namespace fs = std::filesystem;
namespace {

namespace ps = printer_status;

// How long a busy device or a command that does not read may go without
// taking a byte before the printer counts as timed out, as the BIOS gives up
// on a printer that stays busy.
constexpr int kBusyTimeoutMs = 20000;
// While the program may be asked to end, a wait looks this often whether it is.
constexpr int kEndLookMs = 100;

// A full disk, a spent quota and a file at its size limit all count as paper running out; other
// errors are I/O errors.
std::uint8_t writeFailure(int error) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) return ps::kReady | ps::kOutOfPaper;
  return ps::kReady | ps::kIoError;
}

}  // namespace

HostPrinterPort::HostPrinterPort(std::string destination, fs::path currentDirectory, EndAsked endAsked)
    : destination_(std::move(destination)),
      currentDirectory_(std::move(currentDirectory)),
      endAsked_(std::move(endAsked)) {
  if (printerDestination(destination_).kind == PrinterDestination::Kind::command) kind_ = Kind::command;
}

HostPrinterPort::~HostPrinterPort() { close(); }

bool HostPrinterPort::open() {
  // Both status() and send() come through here each time, so an open port must be left as it is.
  if (fd_ >= 0) return true;
  if (kind_ == Kind::command) return startCommand();
  // An absolute destination replaces the directory in this join; a relative one is taken below it.
  const fs::path path = currentDirectory_ / destination_;
  struct stat info {};
  const bool there = ::stat(path.c_str(), &info) == 0;
  if (there && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
    // Non-blocking: a named pipe without a reader fails at once instead of
    // waiting for one.
    kind_ = S_ISCHR(info.st_mode) ? Kind::device : Kind::file;
    fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } else {
    kind_ = Kind::file;
    // Appending keeps what earlier reports left in the file, since the port is closed and opened
    // again between reports.
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  }
  if (fd_ < 0 && there && S_ISFIFO(info.st_mode) && errno == ENXIO) {
    note("nothing reads the named pipe " + path.string());
  } else if (fd_ < 0) {
    note(path.string() + " cannot be opened: " + std::strerror(errno));
  }
  return fd_ >= 0;
}

void HostPrinterPort::note(const std::string& problem) {
  // A failed open is tried again at each status() or send(), so without this check the same
  // problem would pile up.
  if (std::find(notes_.begin(), notes_.end(), problem) == notes_.end()) notes_.push_back(problem);
}

bool HostPrinterPort::startCommand() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made by dup2 stays open across exec, while both original pipe ends close. If the
  // command kept the write end, it would never see the end of its own input.
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, currentDirectory_.c_str());
  // The command starts with the signals as a shell would give them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Ignored signals and the blocked mask outlive exec, so both are reset here; otherwise the
  // command could inherit blocked end signals.
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string command(printerDestination(destination_).target);
  char shell[] = "sh";
  char option[] = "-c";
  char* arguments[] = {shell, option, command.data(), nullptr};
  const int failed = ::posix_spawn(&child_, "/bin/sh", &actions, &attributes, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (failed != 0) {
    note("the command cannot be started: " + std::string(std::strerror(failed)));
    child_ = -1;
    ::close(ends[1]);
    return false;
  }
  // Only this end waits without blocking; the command reads its input as usual.
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  fd_ = ends[1];
  return true;
}

std::uint8_t HostPrinterPort::deviceStatus() const {
  int lines = 0;
  // A character device that does not know this request has no status lines to give and counts as
  // ready.
  if (::ioctl(fd_, LPGETSTATUS, &lines) != 0) return ps::kReady;
  // The port's status lines as the BIOS reports them: acknowledge and error
  // are active low on the wire.
  return static_cast<std::uint8_t>((lines & 0xF8) ^ (ps::kAcknowledge | ps::kIoError));
}

std::uint8_t HostPrinterPort::status() {
  // Once a write has failed, the port answers with that failure and does not touch the destination
  // until endReport().
  if (failure_ != 0) return failure_;
  if (!open()) return ps::kTimeOut;
  return kind_ == Kind::device ? deviceStatus() : ps::kReady;
}

PrinterSent HostPrinterPort::send(std::string_view text) {
  if (failure_ != 0) return {0, failure_};
  if (!open()) return {0, ps::kTimeOut};
  PrinterSent sent;
  while (sent.bytes < text.size()) {
    const ssize_t done = ::write(fd_, text.data() + sent.bytes, text.size() - sent.bytes);
    if (done > 0) {
      // A write may take only part of the text; the count is also the offset at which the next
      // write goes on.
      sent.bytes += static_cast<std::size_t>(done);
      if (kind_ != Kind::device) continue;
      // The status the last byte's sending answers.
      sent.status = deviceStatus();
      if (failingStatus(sent.status) == 0) continue;
      // The last byte counts as not printed: if one write took 10 bytes and the status then shows
      // a fault, 9 are reported. The fault is not kept in failure_, so a later call tries the
      // device again.
      --sent.bytes;
      return sent;
    }
    // A write that returns 0 sets no errno, so it is treated as an I/O error instead of being
    // repeated forever.
    const int error = done < 0 ? errno : EIO;
    if (error == EINTR) continue;
    if (error == EAGAIN) {
      if (waitReady(fd_, POLLOUT, kBusyTimeoutMs)) continue;
      // waitReady() also returns false when the program is asked to end; that is no printer fault,
      // so nothing is recorded.
      if (endAsked_ && endAsked_()) return sent;
      failure_ = ps::kTimeOut;
    } else {
      failure_ = writeFailure(error);
      note(std::string("a write failed: ") + std::strerror(error));
    }
    sent.status = failure_;
    return sent;
  }
  return sent;
}

bool HostPrinterPort::waitReady(int descriptor, short events, int timeoutMs) const {
  using SteadyClock = std::chrono::steady_clock;
  // The deadline is fixed once, so signals and short slices do not lengthen the wait. A negative
  // timeout means no limit and leaves it unused.
  const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (endAsked_ && endAsked_()) return false;
    int slice = -1;
    if (timeoutMs >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
      if (left <= 0) return false;
      slice = static_cast<int>(left);
    }
    // With 20000 ms left and a callback set, poll() sleeps at most 100 ms before the callback is
    // asked again.
    if (endAsked_) slice = slice < 0 ? kEndLookMs : std::min(slice, kEndLookMs);
    pollfd ready{descriptor, events, 0};
    const int got = ::poll(&ready, 1, slice);
    // Errors and hang-ups end the wait as well; the write that follows then finds the actual
    // error.
    if (got > 0) return true;
    if (got < 0 && errno != EINTR) return false;
  }
}

void HostPrinterPort::waitForCommand() {
  // A pidfd becomes readable when the process ends, which lets waitReady() watch the child and the
  // end request together. Where none can be had, the wait for the child runs without looking at
  // the request.
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child_, 0));
  if (ended < 0) {
    waitForChild(child_);
    return;
  }
  const bool finished = waitReady(ended, POLLIN, -1);
  ::close(ended);
  // A command left at work when the program ends finishes on its own.
  if (finished || !endAsked_ || !endAsked_()) waitForChild(child_);
}

std::uint8_t HostPrinterPort::endReport() {
  // Read before close() and cleared after it, so the report's failure is returned once and the
  // next report can open the port again.
  const std::uint8_t ended = failure_ != 0 ? failure_ : ps::kReady;
  close();
  failure_ = 0;
  return ended;
}

void HostPrinterPort::close() {
  // The pipe must close before the wait below: a command that reads to the end of its input would
  // otherwise never finish, and neither would the wait.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (child_ > 0) waitForCommand();
  child_ = -1;
}

HostPrinters::HostPrinters(const std::array<std::string, 3>& destinations, const fs::path& currentDirectory,
                           const HostPrinterPort::EndAsked& endAsked, const DocumentPorts& documents,
                           const std::string& programName)
    : destinations_(destinations) {
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    const PrinterDestination::Kind kind = printerDestination(destinations[i]).kind;
    if (kind == PrinterDestination::Kind::documents && documents)
      ports_[i] = documents(destinations[i], currentDirectory, programName);
    // Also reached when the documents factory returned nothing, so every slot holds a port and
    // notes() needs no null check.
    if (!ports_[i])
      ports_[i] = std::make_unique<HostPrinterPort>(destinations[i], currentDirectory, endAsked);
  }
}

PrinterPort* HostPrinters::port(int printerNumber) {
  if (printerNumber < 1 || printerNumber > 3) return nullptr;
  return ports_[static_cast<std::size_t>(printerNumber - 1)].get();
}

std::vector<std::string> HostPrinters::notes() const {
  std::vector<std::string> notes;
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    for (const std::string& note : ports_[i]->notes())
      notes.push_back("printer " + std::to_string(i + 1) + " (" + destinations_[i] + "): " + note);
  }
  return notes;
}

std::array<std::string, 3> printerDestinationsFromEnvironment() {
  std::array<std::string, 3> destinations;
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    const char* value = std::getenv(("AV_LPT" + number).c_str());
    // An empty setting counts as unset: printer 2 then goes to lpt2.prn.
    destinations[i] = value != nullptr && *value != 0 ? value : "lpt" + number + ".prn";
  }
  return destinations;
}

std::string anchoredDestination(const std::string& destination, const fs::path& directory) {
  const PrinterDestination named = printerDestination(destination);
  const fs::path target(named.target);
  switch (named.kind) {
    case PrinterDestination::Kind::command: return destination;
    case PrinterDestination::Kind::documents:
      return std::string(PrinterDestination::kDocumentsMark) +
             (target.is_absolute() ? target : directory / target).lexically_normal().string();
    default:
      if (destination.empty() || target.is_absolute()) return destination;
      return (directory / target).lexically_normal().string();
  }
}

// Rewrites the variables that printerDestinationsFromEnvironment() reads, so it has an effect only
// when called before it. Unset or empty ones are left alone, and their default names stay
// relative.
void anchorPrinterSettings(const fs::path& directory) {
  for (int number = 1; number <= 3; ++number) {
    const std::string name = "AV_LPT" + std::to_string(number);
    const char* value = std::getenv(name.c_str());
    if (value != nullptr && *value != 0)
      ::setenv(name.c_str(), anchoredDestination(value, directory).c_str(), 1);
  }
}

}  // namespace suite::host
