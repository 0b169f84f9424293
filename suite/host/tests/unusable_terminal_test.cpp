#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "testing/doubles/program_screen.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace suite::host {
namespace {
using suite::testing::TempDirectory;
using suite::testing::TmuxDriver;

// A program started on a terminal it cannot use, through the shell line
// start ("$0" is the program).
struct Start {
  std::string program;
  std::string start;
  TmuxDriver::Environment env;
  std::string message;
};

// The screen with its line ends taken out: a message longer than a row
// wraps onto the next.
std::string joined(std::string screen) {
  std::erase(screen, '\n');
  while (!screen.empty() && screen.back() == ' ') screen.pop_back();
  return screen;
}

// The program names TERM on standard error, draws nothing and fails.
TEST(UnusableTerminal, IsRefusedWithTheReasonAndNothingDrawn) {
  suite::testing::requireEndToEnd({SUITE_BIN_DIR "/avkeys", SUITE_BIN_DIR "/avpl", SUITE_BIN_DIR "/avrt"});
  const std::string dumb = ": the terminal type TERM=dumb cannot place the cursor or clear the screen";
  const std::string unset = ": TERM is not set; set it to the type of this terminal";
  const std::string noTerminal = ": standard input and output must be a terminal";
  const std::vector<Start> starts = {
      {"avkeys", "exec \"$0\"", {{"TERM", "dumb"}}, "avkeys" + dumb},
      {"avkeys", "exec \"$0\"", {{"TERM", ""}}, "avkeys" + unset},
      {"avkeys", "unset TERM; exec \"$0\"", {}, "avkeys" + unset},
      {"avpl", "exec \"$0\" state.txt", {{"TERM", "dumb"}}, "avpl" + dumb},
      {"avrt", "exec \"$0\" state.txt", {{"TERM", "dumb"}}, "avrt" + dumb},
      {"avkeys", "exec \"$0\" </dev/null", {}, "avkeys" + noTerminal},
      {"avpl", "exec \"$0\" state.txt </dev/null", {}, "avpl" + noTerminal},
      {"avrt", "exec \"$0\" state.txt </dev/null", {}, "avrt" + noTerminal},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.message);
    TempDirectory dir;
    const std::string state = suite::testing::stateFileText({.logbookFunction = 1});
    std::ofstream(dir.path() / "state.txt") << state;
    TmuxDriver tmux;
    ASSERT_TRUE(
        tmux.start("/bin/sh", {"-c", start.start, SUITE_BIN_DIR "/" + start.program}, dir.path(), start.env));
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 1);
    EXPECT_EQ(joined(tmux.screen()), start.message);
    std::ifstream kept(dir.path() / "state.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), state);
  }
}

// A type the database knows but that cannot carry the screen is given up
// after the terminal library took the terminal: its mode is put back as it
// was, and the reason is the only thing written.
TEST(UnusableTerminal, LeavesTheTerminalModeAsItWas) {
  suite::testing::requireEndToEnd({SUITE_BIN_DIR "/avpl"});
  TempDirectory dir;
  std::ofstream(dir.path() / "state.txt") << suite::testing::stateFileText({.logbookFunction = 1});
  suite::testing::ProgramScreen screen(false);
  screen.keepBytes(true);
  const std::string before = screen.settings();
  std::vector<std::string> environment = suite::testing::programEnvironment();
  std::replace_if(
      environment.begin(), environment.end(),
      [](const std::string& entry) { return entry.starts_with("TERM="); }, "TERM=dumb");
  suite::testing::StartedProgram program(SUITE_BIN_DIR "/avpl", {"avpl", "state.txt"}, environment,
                                         dir.path(), screen);
  ASSERT_TRUE(suite::testing::waitUntil([&] { return program.ended(); }, std::chrono::seconds(10)));
  EXPECT_EQ(program.status(), 1);
  EXPECT_EQ(screen.settings(), before);
  const std::string message =
      "avpl: the terminal type TERM=dumb cannot place the cursor or clear the screen\r\n";
  suite::testing::waitUntil([&] { return screen.keptBytes().size() >= message.size(); },
                            std::chrono::seconds(2));
  EXPECT_EQ(screen.keptBytes(), message);
}

}  // namespace
}  // namespace suite::host
