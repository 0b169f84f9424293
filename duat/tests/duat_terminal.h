#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "suite/host/io/pseudo_terminal.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/test_platform.h"

namespace suite::testing {

// Bytes of every value in a fixed pseudo-random order, the same on every run.
std::string pseudoRandomBytes(std::size_t count);

// The rows 1 to 24 of avduat's window after its teletype showed bytes on a
// cleared screen with the cursor at its top, as code points.
std::vector<std::u32string> windowAfter(std::string_view bytes);

// Sends bytes to the program on the far end of a line as fast as the pair
// takes them (or at most bytesPerSecond when that is not 0), on a thread of
// its own, from construction on: once, or over and over until stopped.
struct FloodPace {
  bool repeat = false;
  double bytesPerSecond = 0;
};

class LineFlood {
 public:
  LineFlood(suite::host::PseudoTerminal& line, std::string bytes, FloodPace pace = {});
  // Waits until everything went or the line refused it; a repeated flood is
  // stopped first.
  ~LineFlood();
  LineFlood(const LineFlood&) = delete;
  LineFlood& operator=(const LineFlood&) = delete;

  const std::string& bytes() const { return bytes_; }
  // Every byte sent so far, each repetition counted.
  std::size_t sentBytes() const { return sent_; }
  bool done() const { return done_; }
  // Sends nothing after the piece under way.
  void stop() { stopped_ = true; }
  // Why the line stopped taking bytes; empty while it takes them.
  std::string failure();

 private:
  void send(suite::host::PseudoTerminal& line);

  std::string bytes_;
  FloodPace pace_;
  std::atomic<std::size_t> sent_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::string failure_;
  std::thread thread_;
};

// avduat started in a new temporary directory on a screen of its own, with
// a pseudo-terminal as serial port 1 (unless the environment sets AV_COM1)
// and the settings file given (its selected entry the one dialed) and, when
// given, the phone book of the built-in modem (avphone.dat, this user's
// alone), then taken to its terminal with Enter.
// Throws std::runtime_error, with the screen, when the terminal does not
// come up with the capture file's header written.
class DuatTerminal {
 public:
  DuatTerminal(const std::filesystem::path& program, const std::string& settingsFile,
               const std::vector<std::string>& environment = {}, const std::string& phoneBook = {});

  suite::host::PseudoTerminal& line() { return line_; }
  ProgramScreen& screen() { return screen_; }
  StartedProgram& program() { return program_; }
  std::filesystem::path capturePath() const { return directory_.path() / "duat.tmp"; }
  // The capture file's bytes after its four header lines.
  std::string captured() const;

 private:
  TempDirectory directory_;
  suite::host::PseudoTerminal line_;
  ProgramScreen screen_;
  StartedProgram program_;
};

}  // namespace suite::testing
