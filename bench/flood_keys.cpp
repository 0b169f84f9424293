/*
 * Times single key presses through a terminal program while a repeated flood keeps its line busy.
 * The flood runs beside the measuring loop, which types a letter, waits for it on the line and
 * pauses before the next.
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

// Types a letter and waits until it comes out on the line.
double keyThroughMs(suite::host::PseudoTerminal& line, suite::testing::ProgramScreen& screen) {
  // Drops what the line already holds, so that an earlier "k" is not taken for this one.
  line.take();
  const Clock::time_point typed = Clock::now();
  screen.type("k");
  std::string sent;
  if (!suite::testing::waitUntil(
          [&] {
            // Collected across polls, and searched as a whole, so other output around the letter
            // does no harm.
            sent += line.take();
            return sent.find('k') != std::string::npos;
          },
          kKeyLimit))
    throw std::runtime_error("a key typed under the flood did not reach the line");
  return std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
}

}  // namespace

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
  // A peak never falls, so the end figure less this one is the growth after the settling time.
  result.startKilobytes = suite::host::peakMemoryBytes(pid) / 1024;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
  // The time is checked only between keys, so the last key and its pause may run past the end.
  while (Clock::now() < end) {
    result.keyMs.push_back(keyThroughMs(line, screen));
    std::this_thread::sleep_for(kBetweenKeys);
  }
  result.endKilobytes = suite::host::peakMemoryBytes(pid) / 1024;
  sender.stop();
  result.bytesSent = sender.sentBytes();
  // Keys timed after the flood broke off would look too good, so the whole result is given up.
  if (!sender.failure().empty()) throw std::runtime_error("the flood stopped: " + sender.failure());
  return result;
}

}  // namespace bench
