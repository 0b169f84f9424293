#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "suite/testing/end_to_end.h"
#include "suite/testing/state_file_text.h"
#include "suite/testing/test_platform.h"
#include "suite/testing/tmux_driver.h"

namespace {

using suite::testing::TmuxDriver;

// A program of the suite on its first screen, and a text that shows it is there.
struct Started {
  std::string program;
  std::vector<std::string> arguments;
  std::string shown;
};

const Started kStarted[] = {
    {"avpl", {"state.ini"}, "P I L O T   L O G B O O K"},
    {"avduat", {"state.ini"}, "D U A T   C O M M U N I C A T I O N"},
    {"avlx", {}, "Alt-Xport"},
    {"avrt", {"state.ini"}, "S U I T E   M E N U"},
};

// Asked to end by the system while it waits for a key, every program gives
// the terminal back (the full screen left) and exits with the status of the
// signal: 129 for a hang-up, 143 for a termination, an interrupt sent by
// kill counting as one.
TEST(EndSignals, EveryProgramLeavesInOrderFromAKeyWait) {
  std::vector<std::filesystem::path> programs;
  for (const Started& started : kStarted) programs.push_back(SUITE_BIN_DIR "/" + started.program);
  suite::testing::requireEndToEnd(programs);
  suite::testing::TestPlatform files;
  TmuxDriver builder;
  ASSERT_TRUE(
      builder.start(SUITE_BIN_DIR "/avlib", {SUITE_SOURCE_DIR "/data", files.dir().string()}, files.dir()));
  ASSERT_TRUE(builder.waitForExit()) << builder.screen();
  for (const Started& started : kStarted) {
    for (const auto& [signal, status] : {std::pair{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 143}}) {
      files.writeFile("state.ini", suite::testing::stateFileText({.logbookFunction = 1}));
      TmuxDriver tmux;
      ASSERT_TRUE(tmux.start(SUITE_BIN_DIR "/" + started.program, started.arguments, files.dir()));
      ASSERT_TRUE(tmux.waitFor(started.shown)) << started.program << "\n" << tmux.screen();
      ASSERT_EQ(::kill(tmux.pid(), signal), 0);
      ASSERT_TRUE(tmux.waitForExit()) << started.program << "\n" << tmux.screen();
      EXPECT_EQ(tmux.exitStatus(), status) << started.program << " signal " << signal;
      EXPECT_EQ(tmux.screen().find(started.shown), std::string::npos)
          << started.program << " left its screen behind:\n"
          << tmux.screen();
      EXPECT_EQ(files.readFile("state.ini"), suite::testing::stateFileText({.logbookFunction = 1}))
          << started.program;
      EXPECT_FALSE(files.exists("pl.dat")) << started.program;  // nothing changed, nothing written
    }
  }
}

}  // namespace
