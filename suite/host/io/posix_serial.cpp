#include "suite/host/io/posix_serial.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

namespace suite::host {
namespace {

using SteadyClock = std::chrono::steady_clock;
using failure::kDeviceFault;
using failure::kDeviceIoError;
using failure::kDeviceTimeout;
using failure::kDeviceUnavailable;

constexpr tcflag_t kFrameBits = CSIZE | PARENB | PARODD;
constexpr const char* kGroupHint =
    " (serial devices belong to a group, usually dialout: sudo usermod -aG dialout $USER, then log in again)";

// The settings of the open ports, put back by a crash that skips every
// destructor. The handler may only make async-signal-safe calls.
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct SavedLine {
  volatile sig_atomic_t descriptor = -1;
  termios settings{};
};
std::array<SavedLine, 4> savedLines;
std::array<struct sigaction, kCrashSignals.size()> previousActions;
int guardedPorts = 0;

void restoreLinesOnCrash(int signal) {
  for (SavedLine& line : savedLines) {
    if (line.descriptor >= 0) ::tcsetattr(line.descriptor, TCSANOW, &line.settings);
  }
  // The disposition from before (the terminal's guard, the default, a
  // sanitizer's report) takes the signal once this handler returns.
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    if (kCrashSignals[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
  }
  ::raise(signal);
}

void installCrashGuard() {
  if (guardedPorts++ > 0) return;
  struct sigaction action {};
  action.sa_handler = restoreLinesOnCrash;
  sigemptyset(&action.sa_mask);
  for (int signal : kCrashSignals) sigaddset(&action.sa_mask, signal);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    ::sigaction(kCrashSignals[i], nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler != SIG_IGN) ::sigaction(kCrashSignals[i], &action, nullptr);
  }
}

void removeCrashGuard() {
  if (--guardedPorts > 0) return;
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
    ::sigaction(kCrashSignals[i], &previousActions[i], nullptr);
}

// A slot of savedLines for a port, or -1 when all are taken (the port then
// goes without the crash guard).
int guardLine(int descriptor, const termios& settings) {
  for (std::size_t slot = 0; slot < savedLines.size(); ++slot) {
    if (savedLines[slot].descriptor >= 0) continue;
    savedLines[slot].settings = settings;
    savedLines[slot].descriptor = descriptor;
    installCrashGuard();
    return static_cast<int>(slot);
  }
  return -1;
}

void releaseLine(int slot) {
  if (slot < 0) return;
  savedLines[static_cast<std::size_t>(slot)].descriptor = -1;
  removeCrashGuard();
}

std::optional<speed_t> speedCode(int speed) {
  switch (speed) {
    case 75: return B75;
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return std::nullopt;
  }
}

int openFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case EACCES:
    case EPERM:
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case EROFS: return kDeviceUnavailable;
    default: return kDeviceIoError;
  }
}

// The saved settings made raw with the line's speed and frame: every byte
// passes unchanged both ways, no flow control, no carrier needed, and the
// modem hangs up when the port closes.
termios rawLine(const termios& saved, const SerialLine& line, speed_t speed) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                        IXOFF | IXANY | INPCK | IMAXBEL);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(kFrameBits | CSTOPB | CRTSCTS);
  const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
  raw.c_cflag |= CREAD | CLOCAL | HUPCL | sizes[std::clamp(line.dataBits, 5, 8) - 5];
  if (line.parity != 'N') raw.c_cflag |= PARENB;
  if (line.parity == 'O') raw.c_cflag |= PARODD;
  if (line.stopBits == 2) raw.c_cflag |= CSTOPB;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  cfsetispeed(&raw, speed);
  cfsetospeed(&raw, speed);
  return raw;
}

int setLine(int descriptor, const termios& settings) {
  int result = 0;
  do result = ::tcsetattr(descriptor, TCSANOW, &settings);
  while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  return errno == EINVAL ? kDeviceFault : kDeviceIoError;
}

int applyLine(int descriptor, const termios& saved, const SerialLine& line, speed_t speed) {
  const termios wanted = rawLine(saved, line, speed);
  if (const int failure = setLine(descriptor, wanted); failure != 0) {
    if (failure != kDeviceFault) return failure;
    // A device that keeps its own character size and parity refuses a
    // change of them alone: the rest is set with its own.
    termios kept = wanted;
    kept.c_cflag = (wanted.c_cflag & ~kFrameBits) | (saved.c_cflag & kFrameBits);
    if (const int keptFailure = setLine(descriptor, kept); keptFailure != 0) return keptFailure;
  }
  termios applied{};
  if (::tcgetattr(descriptor, &applied) != 0) return kDeviceIoError;
  if (cfgetospeed(&applied) != speed || cfgetispeed(&applied) != speed) return kDeviceFault;
  return 0;
}

// Data terminal ready and request to send, for a modem that waits for them.
// A device without modem-control lines does not have the call.
int raiseModemLines(int descriptor) {
  int lines = TIOCM_DTR | TIOCM_RTS;
  if (::ioctl(descriptor, TIOCMBIS, &lines) == 0 || errno == ENOTTY || errno == EINVAL) return 0;
  return kDeviceIoError;
}

// What the line holds from before this connection (a modem's late answer
// to the last hang-up) is not part of it.
int discardWaitingInput(int descriptor) { return ::tcflush(descriptor, TCIFLUSH) == 0 ? 0 : kDeviceIoError; }

int lockPort(int descriptor) {
  int result = 0;
  do result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  return errno == EWOULDBLOCK ? kDeviceUnavailable : kDeviceIoError;
}

class PosixSerialPort : public SerialPort {
 public:
  PosixSerialPort(int descriptor, const termios& saved, int speed, int writeLimitMs)
      : descriptor_(descriptor),
        saved_(saved),
        speed_(speed),
        writeLimitMs_(writeLimitMs),
        slot_(guardLine(descriptor, saved)) {}
  ~PosixSerialPort() override { close(); }
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  int descriptor() const override { return descriptor_; }
  int write(std::string_view bytes) override;
  int read(std::string& bytes, std::size_t maxBytes) override;
  int drain() override;
  void close() override;

 private:
  std::chrono::milliseconds leftUntil(SteadyClock::time_point deadline) const {
    return std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
  }
  // A line that does not send what it holds: the close drops it rather than
  // wait for it.
  int stuck() {
    stuck_ = true;
    return kDeviceTimeout;
  }

  int descriptor_;
  termios saved_;
  int speed_;
  int writeLimitMs_;
  int slot_;
  bool stuck_ = false;
};

int PosixSerialPort::write(std::string_view bytes) {
  if (descriptor_ < 0) return kDeviceIoError;
  const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(writeLimitMs_);
  while (!bytes.empty()) {
    const ssize_t done = ::write(descriptor_, bytes.data(), bytes.size());
    if (done > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      continue;
    }
    if (done < 0 && errno == EINTR) continue;
    if (done == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return kDeviceIoError;
    const auto left = leftUntil(deadline);
    if (left.count() <= 0) return stuck();
    pollfd writable{descriptor_, POLLOUT, 0};
    if (::poll(&writable, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return kDeviceIoError;
  }
  return 0;
}

int PosixSerialPort::read(std::string& bytes, std::size_t maxBytes) {
  if (descriptor_ < 0) return kDeviceIoError;
  if (maxBytes == 0) return 0;
  const std::size_t before = bytes.size();
  bytes.resize(before + maxBytes);
  for (;;) {
    const ssize_t got = ::read(descriptor_, bytes.data() + before, maxBytes);
    if (got < 0 && errno == EINTR) continue;
    bytes.resize(before + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) return 0;
    // The end of the file, or an I/O error: the far end has closed.
    return kDeviceIoError;
  }
}

int PosixSerialPort::drain() {
  if (descriptor_ < 0) return kDeviceIoError;
  const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(writeLimitMs_);
  int queued = 0;
  while (::ioctl(descriptor_, TIOCOUTQ, &queued) == 0 && queued > 0) {
    const auto left = leftUntil(deadline);
    if (left.count() <= 0) return stuck();
    // As long as the queued bytes take at the line's speed, ten bits a byte.
    const long long sendingMs = static_cast<long long>(queued) * 10 * 1000 / speed_ + 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(sendingMs, left.count())));
  }
  // What the device itself still holds.
  if (::tcdrain(descriptor_) != 0 && errno != EINTR) return kDeviceIoError;
  return 0;
}

void PosixSerialPort::close() {
  if (descriptor_ < 0) return;
  const int descriptor = std::exchange(descriptor_, -1);
  if (stuck_) ::tcflush(descriptor, TCOFLUSH);
  ::tcsetattr(descriptor, TCSADRAIN, &saved_);
  releaseLine(std::exchange(slot_, -1));
  ::flock(descriptor, LOCK_UN);
  ::close(descriptor);
}

}  // namespace

SerialDevices serialDevicesFromEnvironment() {
  SerialDevices devices;
  for (std::size_t port = 0; port < devices.size(); ++port) {
    const std::string setting = "AV_COM" + std::to_string(port + 1);
    const char* value = std::getenv(setting.c_str());
    devices[port] = value != nullptr && *value != 0 ? value : "/dev/ttyS" + std::to_string(port);
  }
  return devices;
}

PosixSerialPorts::PosixSerialPorts(SerialDevices devices, int writeLimitMs)
    : devices_(std::move(devices)), writeLimitMs_(writeLimitMs) {}

SerialPorts::Opened PosixSerialPorts::open(const SerialLine& line) {
  if (line.port < 1 || line.port > 4) return {nullptr, kDeviceUnavailable};
  const std::string& device = devices_[static_cast<std::size_t>(line.port - 1)];
  if (device.empty()) return {nullptr, kDeviceUnavailable};
  const std::optional<speed_t> speed = speedCode(line.speed);
  if (!speed) return {nullptr, kDeviceFault};

  int descriptor = -1;
  do descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    if (errno == EACCES || errno == EPERM)
      notes_.push_back(device + ": this user may not open it" + kGroupHint);
    return {nullptr, openFailure(errno)};
  }
  termios saved{};
  int failure = ::isatty(descriptor) == 1 ? lockPort(descriptor) : kDeviceUnavailable;
  if (failure == 0 && ::tcgetattr(descriptor, &saved) != 0) failure = kDeviceIoError;
  const bool settingsSaved = failure == 0;
  if (failure == 0) failure = applyLine(descriptor, saved, line, *speed);
  if (failure == 0) failure = raiseModemLines(descriptor);
  if (failure == 0) failure = discardWaitingInput(descriptor);
  if (failure != 0) {
    if (settingsSaved) ::tcsetattr(descriptor, TCSANOW, &saved);
    ::close(descriptor);
    return {nullptr, failure};
  }
  return {std::make_unique<PosixSerialPort>(descriptor, saved, line.speed, writeLimitMs_), 0};
}

}  // namespace suite::host
