#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/screen/terminal.h"

namespace suite::testing {

// Thrown when a screen waits for a key after the script has run out; the
// message carries the screen as it was last shown.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A terminal for scenario tests: keys and readable descriptors come from a
// script, time is virtual, and every beep and tone is recorded. A wait without
// limit with no script left fails loudly instead of hanging.
class VirtualTerminal : public Terminal {
 public:
  // Script steps, taken in order.
  VirtualTerminal& key(Key key);
  VirtualTerminal& keys(std::initializer_list<Key> keys);
  // Each byte of text as one ordinary key ("\r" is Enter, "\x1b" Esc).
  VirtualTerminal& type(std::string_view text);
  // Time passes without a key: a pause or timed wait runs out during it.
  VirtualTerminal& wait(int milliseconds);
  // The next count tests for a waiting key answer no (a key typed "later").
  VirtualTerminal& idlePolls(int count);
  // Runs action when the script reaches it (a disk put in, a file changed).
  VirtualTerminal& then(std::function<void()> action);
  // Descriptor has something to read: the first wait that watches it wakes
  // for it (the descriptor stays readable until then, as a line's buffer does).
  VirtualTerminal& readable(int descriptor);
  // The system asks the program to end (a hang-up or a termination signal):
  // the next wait, or pollKey's look, reports it.
  VirtualTerminal& endRequest(EndRequest request);
  bool scriptDone() const { return script_.empty(); }

  void render(const Console& console) override;
  Wake waitForInput(std::span<const int> descriptors, int timeoutMs) override;
  bool keyWaiting() override;
  std::optional<EndRequest> endAsked() override;
  std::int64_t steadyMs() override { return elapsedMs_; }
  void bell() override { ++beeps_; }
  void tone(int hertz, int ticks) override { tones_.emplace_back(hertz, ticks); }

  int beeps() const { return beeps_; }
  void resetBeeps() { beeps_ = 0; }
  const std::vector<std::pair<int, int>>& tones() const { return tones_; }
  long long elapsedMs() const { return elapsedMs_; }
  int renders() const { return renders_; }
  // The screen as last shown (the console dump).
  const std::string& lastScreen() const { return lastScreen_; }

 private:
  struct Step {
    enum class Kind { key, wait, idlePoll, action, readable, endRequest } kind;
    Key key;
    int amount = 0;
    std::function<void()> action = {};
  };
  void runAction();
  // A readable step reached: kept until a wait watches its descriptor.
  void markReadable();
  std::optional<int> takeReadable(std::span<const int> descriptors);

  std::deque<Step> script_;
  std::vector<int> readable_;
  int beeps_ = 0;
  std::vector<std::pair<int, int>> tones_;
  long long elapsedMs_ = 0;
  int renders_ = 0;
  const Console* shownConsole_ = nullptr;
  std::uint64_t shownVersion_ = 0;
  std::string lastScreen_;
};

}  // namespace suite::testing
