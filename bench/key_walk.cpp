/*
 * Types keys on a program's screen, records how long each answer took and reduces the records to a
 * slowest key and a median. Text goes through the same path as single keys, one character at a
 * time, and each answer is appended to one list, so the times stay in typing order. The echo floor
 * is measured the same way but with no program started, which makes its times comparable with a
 * program's.
 */
#include "bench/key_walk.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "bench/run_figures.h"

namespace bench {
namespace {

constexpr auto kAnswerLimit = std::chrono::seconds(5);

}  // namespace

void KeyWalk::press(const std::string& screen, const std::string& name, std::string_view bytes) {
  const auto answer = screen_.answerTo(bytes, kAnswerQuietMs, kAnswerLimit);
  if (!answer)
    throw std::runtime_error("no answer to " + name + " on the " + screen + ":\n" + screen_.shown());
  times_.push_back({screen, name, std::chrono::duration<double, std::milli>(answer->time).count()});
}

void KeyWalk::typeText(const std::string& screen, std::string_view text) {
  // The view covers just the loop's own copy of the character, which lives until press returns.
  for (const char c : text) press(screen, std::string(1, c), std::string_view(&c, 1));
}

KeyTime slowest(const std::vector<KeyTime>& times) {
  // An empty list has no element to dereference, so it gives a KeyTime with empty names and 0 ms.
  if (times.empty()) return {};
  return *std::max_element(times.begin(), times.end(),
                           [](const KeyTime& a, const KeyTime& b) { return a.ms < b.ms; });
}

double medianMs(const std::vector<KeyTime>& times) {
  std::vector<double> ms;
  for (const KeyTime& time : times) ms.push_back(time.ms);
  return median(ms);
}

std::vector<KeyTime> echoFloor(int count) {
  suite::testing::ProgramScreen screen(false);
  KeyWalk walk(screen);
  for (int k = 0; k < count; ++k) walk.press("bare pseudo-terminal", "x", "x");
  return walk.times();
}

void waitForText(suite::testing::ProgramScreen& screen, int row, const std::u32string& text,
                 int limitSeconds) {
  if (!suite::testing::waitUntil([&] { return screen.rowHolds(row, text); },
                                 std::chrono::seconds(limitSeconds)))
    throw std::runtime_error("the screen does not show " + suite::testing::utf8(text) + ":\n" +
                             screen.shown());
}

}  // namespace bench
