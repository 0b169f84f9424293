#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "suite/host/io/pseudo_terminal.h"
#include "testing/doubles/program_screen.h"

namespace bench {

// The bytes of an "avduat.dat" whose selected entry is manual entry 10, the
// one the DUAT benchmarks dial.
std::string manualEntrySettings();

// Waits at most timeoutMs for what the program sent on its line (to the far
// end: a pseudo-terminal pair or a service's connection) and takes it.
using TakeFromLine = std::function<std::string(int timeoutMs)>;
// What the program sent on line, taken from the pair's far end.
TakeFromLine takeFromPair(suite::host::PseudoTerminal& line);

// Types count letters on screen, one every between, each timed from the
// typing until take gave it. Throws std::runtime_error when a key does not
// come out within a few seconds.
std::vector<double> keysToTheLine(suite::testing::ProgramScreen& screen, const TakeFromLine& take, int count,
                                  std::chrono::milliseconds between);

// What a terminal program did under a sustained flood.
struct FloodKeys {
  // From a key typed on the screen until the program had sent it on the line.
  std::vector<double> keyMs;
  // The most memory the program had resident once the flood was going, and
  // at its end, in kilobytes.
  std::size_t startKilobytes = 0;
  std::size_t endKilobytes = 0;
  std::size_t bytesSent = 0;
};

// Floods the far end of line with flood over and over for seconds, at
// bytesPerSecond, while the
// program with the id pid, on screen, takes it; once a second a letter is
// typed on the screen and timed until it comes out on the line. Throws
// std::runtime_error when a key does not come out within a few seconds.
FloodKeys keysUnderFlood(suite::host::PseudoTerminal& line, suite::testing::ProgramScreen& screen, int pid,
                         const std::string& flood, int seconds, double bytesPerSecond);

}  // namespace bench
