/*
 * Opens a pseudo-terminal pair and works both ends: send and take use the far end, receive and the
 * line settings use the near end. Both descriptors are non-blocking, so a method that waits does
 * it in poll with a time limit. hangUp sets farEnd_ to -1, which send, take and waitReadable test
 * before they touch the line. Most failed system calls become a std::runtime_error carrying
 * errno's text, while settings, speed and raw answer with an empty value, 0 or false.
 */
#include "suite/host/io/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace suite::host {
namespace {

constexpr int kSendLimitMs = 5000;

// Reads errno as it stands, so it has to come straight after the call that failed; send sets errno
// to ETIMEDOUT itself when its own limit ends the wait.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
  // O_NOCTTY keeps the terminal from becoming this process's controlling terminal; O_NONBLOCK is
  // what lets take stop when the line is empty.
  farEnd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (farEnd_ < 0) fail("cannot open a pseudo-terminal");
  if (::grantpt(farEnd_) != 0 || ::unlockpt(farEnd_) != 0) fail("cannot unlock the pseudo-terminal");
  char name[128];
  if (::ptsname_r(farEnd_, name, sizeof name) != 0) fail("cannot name the pseudo-terminal");
  devicePath_ = name;
  // The near end can be opened only once unlockpt has released it.
  nearEnd_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (nearEnd_ < 0) fail("cannot open " + devicePath_);
}

PseudoTerminal::~PseudoTerminal() {
  unlock();
  hangUp();
  if (nearEnd_ >= 0) ::close(nearEnd_);
}

void PseudoTerminal::send(std::string_view bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendLimitMs);
  while (farEnd_ >= 0 && !bytes.empty()) {
    const ssize_t done = ::write(farEnd_, bytes.data(), bytes.size());
    if (done > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      continue;
    }
    // EAGAIN means the line is full: the loop then waits in slices of 10 ms and tries again. The
    // limit counts from the start of the call, and progress does not renew it.
    if (done < 0 && errno != EAGAIN && errno != EINTR) fail("cannot send to " + devicePath_);
    if (std::chrono::steady_clock::now() > deadline) {
      errno = ETIMEDOUT;
      fail("the program does not read " + devicePath_);
    }
    pollfd writable{farEnd_, POLLOUT, 0};
    ::poll(&writable, 1, 10);
  }
}

std::string PseudoTerminal::take() {
  std::string bytes;
  char buffer[4096];
  while (farEnd_ >= 0) {
    const ssize_t got = ::read(farEnd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // End of file, an error and an empty line (EAGAIN) all end the take, and what was gathered so
    // far is returned.
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

std::size_t PseudoTerminal::receive(char* buffer, std::size_t size, int timeoutMs) {
  pollfd readable{nearEnd_, POLLIN, 0};
  if (::poll(&readable, 1, timeoutMs) <= 0) return 0;
  const ssize_t got = ::read(nearEnd_, buffer, size);
  if (got < 0 && errno != EAGAIN && errno != EINTR) fail("cannot read " + devicePath_);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool PseudoTerminal::waitReadable(int timeoutMs) {
  if (farEnd_ < 0) return false;
  pollfd readable{farEnd_, POLLIN, 0};
  // A hang-up without bytes wakes poll too, so POLLIN is tested by itself.
  return ::poll(&readable, 1, timeoutMs) > 0 && (readable.revents & POLLIN) != 0;
}

void PseudoTerminal::hangUp() {
  if (farEnd_ < 0) return;
  ::close(farEnd_);
  farEnd_ = -1;
}

std::string PseudoTerminal::settings() const {
  termios mode{};
  if (::tcgetattr(nearEnd_, &mode) != 0) return {};
  // The structure was zeroed first, so bytes that tcgetattr leaves alone are equal from one look
  // to the next.
  return std::string(reinterpret_cast<const char*>(&mode), sizeof mode);
}

int PseudoTerminal::speed() const {
  termios mode{};
  if (::tcgetattr(nearEnd_, &mode) != 0) return 0;
  // cfgetospeed gives a B constant, not a number of bits; a speed outside this list gives 0.
  switch (cfgetospeed(&mode)) {
    case B300: return 300;
    case B1200: return 1200;
    case B2400: return 2400;
    case B9600: return 9600;
    case B38400: return 38400;
    default: return 0;
  }
}

bool PseudoTerminal::raw() const {
  termios mode{};
  if (::tcgetattr(nearEnd_, &mode) != 0) return false;
  const bool input = (mode.c_iflag & (ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF)) == 0;
  const bool output = (mode.c_oflag & OPOST) == 0;
  const bool local = (mode.c_lflag & (ECHO | ICANON | ISIG | IEXTEN)) == 0;
  // cfmakeraw does not touch CLOCAL or CRTSCTS, so makeRaw alone need not make this true.
  const bool control = (mode.c_cflag & CRTSCTS) == 0 && (mode.c_cflag & CLOCAL) != 0;
  return input && output && local && control;
}

void PseudoTerminal::useTerminalSettings() {
  termios mode{};
  if (::tcgetattr(nearEnd_, &mode) != 0) fail("cannot read the settings of " + devicePath_);
  mode.c_iflag |= ICRNL | IXON;
  mode.c_oflag |= OPOST | ONLCR;
  mode.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
  cfsetispeed(&mode, B9600);
  cfsetospeed(&mode, B9600);
  if (::tcsetattr(nearEnd_, TCSANOW, &mode) != 0) fail("cannot set " + devicePath_);
}

void PseudoTerminal::makeRaw() {
  termios mode{};
  if (::tcgetattr(nearEnd_, &mode) != 0) fail("cannot read the settings of " + devicePath_);
  ::cfmakeraw(&mode);
  if (::tcsetattr(nearEnd_, TCSANOW, &mode) != 0) fail("cannot set " + devicePath_);
}

void PseudoTerminal::setWindowSize(int rows, int columns) {
  const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  if (::ioctl(farEnd_, TIOCSWINSZ, &size) != 0) fail("cannot size " + devicePath_);
}

void PseudoTerminal::lock() {
  if (lockedEnd_ >= 0) return;
  // flock belongs to one opening of the device, so a fresh open is needed for a lock that
  // conflicts with other openings, even within this process.
  lockedEnd_ = ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (lockedEnd_ < 0 || ::flock(lockedEnd_, LOCK_EX | LOCK_NB) != 0) fail("cannot lock " + devicePath_);
}

void PseudoTerminal::unlock() {
  if (lockedEnd_ < 0) return;
  ::close(lockedEnd_);
  lockedEnd_ = -1;
}

}  // namespace suite::host
