#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "suite/host/io/processes.h"

namespace suite::testing {

// Runs one real program under tmux for end-to-end tests: a private tmux
// server (tmux -L with a name of its own, no configuration file), one window
// of 80 x 25 without a status line, TERM tmux-256color (or screen-256color).
// The pane stays after the program ends, so its last screen (with all the
// program wrote) and exit status can still be read. The destructor kills this server and no other.
//
// Typical use:
//   TmuxDriver tmux;
//   ASSERT_TRUE(tmux.start(SUITE_BIN_DIR "/avrt", {"state.txt"}, dir, {{"AV_DRIVE_B", b}}));
//   ASSERT_TRUE(tmux.waitFor("Pilot logbook")) << tmux.screen();
//   tmux.sendKeys({"Down", "Enter"});
//   tmux.typeText("N1234");
//   ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
//   EXPECT_EQ(tmux.exitStatus(), 0);
//
// A program cannot tell an Esc followed at once by a letter from Alt with
// that letter: after sending "Escape", wait for its effect before the next key.
class TmuxDriver {
 public:
  using Environment = std::map<std::string, std::string>;
  static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

  // True when tmux can be run here (see requireEndToEnd).
  static bool available();

  TmuxDriver();
  ~TmuxDriver();
  TmuxDriver(const TmuxDriver&) = delete;
  TmuxDriver& operator=(const TmuxDriver&) = delete;

  // Starts command (a path, or a name on the PATH) with its arguments in
  // directory. The program sees a small clean environment (PATH, HOME,
  // LANG=C.UTF-8, TERM, the sanitizer options) plus the settings in env.
  // TERM in env is the terminal type of the window (empty: TERM set empty).
  // False when tmux could not start it. One program per driver.
  bool start(const std::string& command, const std::vector<std::string>& args,
             const std::filesystem::path& directory, const Environment& env = {});

  // Keys by their tmux names: "Up", "Down", "Left", "Right", "Home", "End",
  // "PgUp", "PgDn", "IC" (Ins), "DC" (Del), "F1" to "F10", "Escape", "Enter",
  // "BSpace", "Tab", "M-q" (Alt+Q), "C-c" (Ctrl+C), or single characters.
  // Flags of send-keys pass through: {"-H", "f1"} sends the raw byte F1 (hex).
  void sendKeys(const std::vector<std::string>& keys);
  // Types text literally, each character as its key (UTF-8 for non-ASCII).
  void typeText(const std::string& text);

  // Polls the screen until it shows text (anywhere, within one row) or the
  // time runs out; true when it was seen.
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout = kDefaultTimeout);
  // Polls until the program has ended; true when it did in time.
  bool waitForExit(std::chrono::milliseconds timeout = kDefaultTimeout);

  // The screen as text, one line a row, trailing blanks cut.
  std::string screen();
  // The same with the colours and attributes as terminal escape sequences.
  std::string screenWithColors();
  // The same with the trailing blanks of every row kept, for reading cells.
  std::string screenCells();

  bool exited();
  // The program's exit status once it has ended (128 + the signal when a
  // signal ended it); nothing while it runs.
  std::optional<int> exitStatus();
  // The process tmux started (exec keeps it: the menu a program starts has the same).
  pid_t pid();
  // User and system CPU time the process has used so far, in seconds.
  double cpuSeconds();
  // Closes the window as a user closing the terminal would: the program
  // gets its hang-up. The pane's last screen is gone after it.
  void closeWindow();
  // Makes the window columns x rows (a terminal made smaller or larger).
  void resize(int columns, int rows);

  const std::string& socketName() const { return socket_; }

 private:
  host::ProcessOutput tmux(std::vector<std::string> arguments);
  std::string paneFormat(const std::string& format);

  std::string socket_;
  bool started_ = false;
};

}  // namespace suite::testing
