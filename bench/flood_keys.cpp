/*
 * Times single keystrokes from a program's screen to the far end of its line, alone or while a
 * sustained flood runs. A letter is typed on the screen and the line is then drained through a
 * callback until that letter turns up, so one timing loop serves a pseudo-terminal pair as well as
 * a service's connection. The flood variant also reads the program's peak memory before the first
 * key and after the last.
 */
#include "bench/flood_keys.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "duat/model/settings_file.h"
#include "duat/tests/duat_terminal.h"
#include "suite/host/io/processes.h"

namespace bench {
namespace {
using Clock = std::chrono::steady_clock;

constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kBetweenKeys = std::chrono::seconds(1);
constexpr auto kKeyLimit = std::chrono::seconds(5);

// Types a letter and waits until it comes out on the line, blocking on the
// line itself so that the figure is not rounded to a sleep.
double keyThroughMs(suite::testing::ProgramScreen& screen, const TakeFromLine& take) {
  // Empties the line first, so that a k left from an earlier key cannot end this one's wait.
  take(0);
  const Clock::time_point typed = Clock::now();
  const Clock::time_point limit = typed + kKeyLimit;
  screen.type("k");
  std::string sent;
  while (sent.find('k') == std::string::npos) {
    // Rounded up: with 0.4 ms left, cutting to whole milliseconds would give 0 and report the key
    // as lost before the limit had passed.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(limit - Clock::now()).count();
    if (left <= 0) throw std::runtime_error("a key typed under the flood did not reach the line");
    sent += take(static_cast<int>(left));
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
}

}  // namespace

TakeFromLine takeFromPair(suite::host::PseudoTerminal& line) {
  // Holds line by reference, so the pair must outlive the function returned.
  return [&line](int timeoutMs) {
    line.waitReadable(timeoutMs);
    return line.take();
  };
}

std::vector<double> keysToTheLine(suite::testing::ProgramScreen& screen, const TakeFromLine& take, int count,
                                  std::chrono::milliseconds between) {
  std::vector<double> times;
  for (int key = 0; key < count; ++key) {
    times.push_back(keyThroughMs(screen, take));
    std::this_thread::sleep_for(between);
  }
  return times;
}

std::string manualEntrySettings() {
  duat::StoredSettings settings;
  settings.selectedEntry = duat::kEntries;
  return duat::settingsFileBytes(settings);
}

FloodKeys keysUnderFlood(suite::host::PseudoTerminal& line, suite::testing::ProgramScreen& screen, int pid,
                         const std::string& flood, int seconds, double bytesPerSecond) {
  FloodKeys result;
  suite::testing::LineFlood sender(line, flood, {.repeat = true, .bytesPerSecond = bytesPerSecond});
  std::this_thread::sleep_for(kSettle);
  result.startKilobytes = suite::host::peakMemoryBytes(pid) / 1024;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
  // The end is looked at only between keys, so the run can go past it by one key's wait and the
  // pause after it.
  while (Clock::now() < end) {
    result.keyMs.push_back(keyThroughMs(screen, takeFromPair(line)));
    std::this_thread::sleep_for(kBetweenKeys);
  }
  result.endKilobytes = suite::host::peakMemoryBytes(pid) / 1024;
  sender.stop();
  result.bytesSent = sender.sentBytes();
  if (!sender.failure().empty()) throw std::runtime_error("the flood stopped: " + sender.failure());
  return result;
}

}  // namespace bench
