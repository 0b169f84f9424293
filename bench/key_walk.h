#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testing/doubles/program_screen.h"

namespace bench {

// The bytes an xterm-256color terminal sends for the keys the walks type
// (the cursor keys as the keypad mode the programs switch on sends them).
namespace keys {
constexpr std::string_view kUp = "\x1bOA";
constexpr std::string_view kDown = "\x1bOB";
constexpr std::string_view kRight = "\x1bOC";
constexpr std::string_view kLeft = "\x1bOD";
constexpr std::string_view kPageUp = "\x1b[5~";
constexpr std::string_view kPageDown = "\x1b[6~";
constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kEnter = "\r";
constexpr std::string_view kTab = "\t";
constexpr std::string_view kAltQ = "\x1bq";
constexpr std::string_view kAltX = "\x1bx";
}  // namespace keys

// An answer is complete once nothing more has been drawn for this long.
constexpr int kAnswerQuietMs = 50;

// One key typed, and how long its answer took: from the typing to the last
// byte drawn before the screen went quiet.
struct KeyTime {
  std::string screen;
  std::string key;
  double ms = 0;
};

// Types keys on a program's screen one at a time and keeps the time of each
// answer. Throws std::runtime_error with the screen when a key is not
// answered within a few seconds.
class KeyWalk {
 public:
  explicit KeyWalk(suite::testing::ProgramScreen& screen) : screen_(screen) {}

  void press(const std::string& screen, const std::string& name, std::string_view bytes);
  // Each character of text as a key of its own.
  void typeText(const std::string& screen, std::string_view text);

  const std::vector<KeyTime>& times() const { return times_; }

 private:
  suite::testing::ProgramScreen& screen_;
  std::vector<KeyTime> times_;
};

// The slowest of the times and their median.
KeyTime slowest(const std::vector<KeyTime>& times);
double medianMs(const std::vector<KeyTime>& times);

// The floor of a key's answer: a key echoed by a bare pseudo-terminal in its
// ordinary (cooked) mode with no program on it, count times.
std::vector<KeyTime> echoFloor(int count);

// Waits until the row of the screen holds text; throws std::runtime_error
// with the screen when it does not within limitSeconds.
void waitForText(suite::testing::ProgramScreen& screen, int row, const std::u32string& text,
                 int limitSeconds = 10);

}  // namespace bench
