#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "suite/host/io/pseudo_terminal.h"
#include "testing/doubles/screen_emulator.h"

namespace suite::testing {

// Polls every millisecond until done holds; false when the time ran out first.
bool waitUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration limit);

// Code points as UTF-8.
std::string utf8(const std::u32string& text);

// A pseudo-terminal of 80 x 25 (xterm-256color) as a real program's screen,
// read all the time on a thread of its own: what is drawn is counted and,
// when emulated, goes to an emulated screen; else it is dropped.
class ProgramScreen {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr const char* kTerminalType = "xterm-256color";

  explicit ProgramScreen(bool emulated = true);
  ~ProgramScreen();
  ProgramScreen(const ProgramScreen&) = delete;
  ProgramScreen& operator=(const ProgramScreen&) = delete;

  const std::string& devicePath() const { return terminal_.devicePath(); }
  // The near end, for a look at its settings.
  int nearEnd() const { return terminal_.nearEnd(); }
  // The terminal's settings, as bytes to compare with an earlier look.
  std::string settings() const { return terminal_.settings(); }
  // Types keys as the bytes a terminal sends for them.
  void type(std::string_view keys) { terminal_.send(keys); }

  bool rowHolds(int row, const std::u32string& text);
  // True when some row holds the text.
  bool holds(const std::u32string& text);
  bool rowIs(int row, const std::u32string& text);
  // True when the rows from the first on are these.
  bool topRowsAre(const std::vector<std::u32string>& rows);
  // The characters of a row (1 to 25).
  std::u32string rowText(int row);
  // Every byte drawn so far, in order, and how many (the bytes are kept only
  // when keepBytes asked for them).
  std::size_t bytesDrawn() const { return bytesDrawn_; }
  void keepBytes(bool keep);
  std::string keptBytes();
  // When the first and the last bytes were drawn (the screen's start before
  // anything was).
  Clock::time_point firstDrawn();
  Clock::time_point lastDrawn();
  // Waits until nothing has been drawn for quietMs; false after limit.
  bool waitQuiet(int quietMs, Clock::duration limit);
  // What a program drew for keys typed: its bytes, and the time from the
  // typing to the last of them.
  struct KeyAnswer {
    std::size_t bytes = 0;
    Clock::duration time{};
  };
  // Types keys and waits for the answer: something drawn, then nothing for
  // quietMs. Nothing when no answer was drawn and gone quiet within limit.
  std::optional<KeyAnswer> answerTo(std::string_view keys, int quietMs, Clock::duration limit);
  // What drawing the whole screen anew costs: the window is made a column
  // wider and then 80 x 25 again, and a full-screen program draws every cell
  // for the second resize. Nothing when it drew nothing within limit.
  std::optional<std::size_t> fullRedrawBytes(int quietMs, Clock::duration limit);
  // The screen as text, for the reason of a failure.
  std::string shown();
  // The first sequence the emulated screen did not know; empty while it
  // knew every one.
  std::string notUnderstood();

 private:
  // The bytes drawn after action: something, then nothing for quietMs;
  // nothing when that did not come within limit.
  std::optional<std::size_t> drawnFor(const std::function<void()>& action, int quietMs,
                                      Clock::duration limit);
  void readAll();

  suite::host::PseudoTerminal terminal_;
  std::mutex mutex_;
  ScreenEmulator emulator_;
  bool emulated_;
  bool keep_ = false;
  std::string kept_;
  Clock::time_point firstDrawn_ = Clock::now();
  Clock::time_point lastDrawn_ = firstDrawn_;
  std::atomic<std::size_t> bytesDrawn_{0};
  std::atomic<bool> reading_{true};
  std::thread reader_;
};

// A program started on its screen in directory, with exactly the
// environment given; asked to end (SIGTERM) when this goes, if still running.
class StartedProgram {
 public:
  StartedProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::filesystem::path& directory,
                 const ProgramScreen& screen);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  int pid() const { return pid_; }
  bool ended();
  // The exit status once ended (-1 when a signal ended it).
  std::optional<int> status();

 private:
  int pid_;
  std::optional<int> status_;
};

// The environment a program started for a test or benchmark gets: PATH,
// LANG=C.UTF-8 and TERM=xterm-256color, and the entries given.
std::vector<std::string> programEnvironment(const std::vector<std::string>& more = {});

}  // namespace suite::testing
