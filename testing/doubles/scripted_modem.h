#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/devices/serial.h"
#include "suite/host/io/posix_serial.h"
#include "suite/host/io/pseudo_terminal.h"
#include "suite/screen/terminal.h"

namespace suite::testing {

// A modem on a pseudo-terminal pair for tests of the serial line. As the
// machine's serial ports it opens the real host port on the pair: port 1 is
// the modem's line, port 2 a device that does not exist, ports 3 and 4 have
// no device. What the program writes is logged with the time of the clock
// terminal (virtual time in scenario tests) and arrives at the modem's end;
// what the modem sends arrives at the program's port.
//
// In a scenario script the line is the descriptor kLine: readable(kLine)
// wakes the wait that watches the open port (the script's waits do not poll
// real descriptors). The real descriptor serves end-to-end runs, where a
// program of its own opens devicePath().
class ScriptedModem : public SerialPorts {
 public:
  static constexpr int kLine = 1000;
  static constexpr const char* kMissingDevice = "/nonexistent/ttyS1";

  // clock may be null: then the writes are logged at 0.
  explicit ScriptedModem(Terminal* clock = nullptr, int writeLimitMs = host::PosixSerialPorts::kWriteLimitMs);

  Opened open(const SerialLine& line) override;

  struct Write {
    std::int64_t atMs = 0;
    std::string bytes;
    bool operator==(const Write&) const = default;
  };
  // Every write of the program through a port of this modem, in order.
  const std::vector<Write>& writes() const { return writes_; }
  // The line of the last open that reached the host port.
  const std::optional<SerialLine>& lastLine() const { return lastLine_; }
  // Whether a port of this modem is open now.
  bool portOpen() const { return openPorts_ > 0; }

  // Everything that has arrived at the modem's end so far.
  const std::string& received();
  // Waits (in real time) until what has arrived holds text.
  bool waitForReceived(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  host::PseudoTerminal& line() { return line_; }
  const std::string& devicePath() const { return line_.devicePath(); }
  void send(std::string_view bytes) { line_.send(bytes); }
  void hangUp() { line_.hangUp(); }

 private:
  class LoggedPort;

  host::PseudoTerminal line_;
  host::PosixSerialPorts ports_;
  Terminal* clock_;
  std::vector<Write> writes_;
  std::optional<SerialLine> lastLine_;
  int openPorts_ = 0;
  std::string received_;
};

}  // namespace suite::testing
