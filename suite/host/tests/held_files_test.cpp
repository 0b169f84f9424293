#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace suite::host {
namespace {
namespace fs = std::filesystem;
using suite::testing::TmuxDriver;

// A program that keeps a data file to itself, on its first screen.
struct Holder {
  std::string program;
  std::string shown;
  std::string lockFile;
  std::string refusal;  // up to the holder's process id
};

const Holder kHolders[] = {
    {"avpl", "P I L O T   L O G B O O K", "pl.lck",
     "avpl: the logbook pl.dat is in use by another program (process "},
    {"avduat", "D U A T   C O M M U N I C A T I O N", "avduat.lck",
     "avduat: the dialing directory avduat.dat is in use by another program (process "},
};

// The text without its blanks and line ends: a message longer than a row
// wraps onto the next where a blank may have ended the row.
std::string withoutBlanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
  return text;
}

// A second start on the files of a running program is refused before it
// draws, naming the holder; once the first has handed over to the menu
// program, the files are free and a new start takes them.
TEST(HeldFiles, ASecondStartIsRefusedUntilTheFirstHasEnded) {
  suite::testing::requireEndToEnd({SUITE_BIN_DIR "/avpl", SUITE_BIN_DIR "/avduat", SUITE_BIN_DIR "/avrt"});
  for (const Holder& holder : kHolders) {
    SCOPED_TRACE(holder.program);
    suite::testing::TestPlatform files;
    files.writeFile("state.txt", suite::testing::stateFileText({.logbookFunction = 1}));
    files.writeFile("avwrnd.dat", "");
    const std::string program = SUITE_BIN_DIR "/" + holder.program;
    TmuxDriver first;
    ASSERT_TRUE(first.start(program, {"state.txt"}, files.dir()));
    ASSERT_TRUE(first.waitFor(holder.shown)) << first.screen();
    ASSERT_TRUE(files.exists(holder.lockFile));

    TmuxDriver second;
    ASSERT_TRUE(second.start(program, {"state.txt"}, files.dir()));
    ASSERT_TRUE(second.waitForExit()) << second.screen();
    EXPECT_EQ(second.exitStatus(), 1);
    const std::string refusal = holder.refusal + std::to_string(first.pid()) +
                                "); end that one, then start " + holder.program + " again";
    second.waitFor(refusal, std::chrono::milliseconds(2000));
    EXPECT_EQ(withoutBlanks(second.screen()), withoutBlanks(refusal)) << second.screen();

    // Esc hands over to the menu program, which takes this one's place.
    first.sendKeys({"Escape"});
    ASSERT_TRUE(first.waitFor("S U I T E   M E N U")) << first.screen();
    EXPECT_FALSE(files.exists(holder.lockFile));
    TmuxDriver third;
    ASSERT_TRUE(third.start(program, {"state.txt"}, files.dir()));
    ASSERT_TRUE(third.waitFor(holder.shown)) << third.screen();
    third.sendKeys({"Escape"});
    ASSERT_TRUE(third.waitFor("S U I T E   M E N U")) << third.screen();
    for (TmuxDriver* menu : {&first, &third}) {
      menu->sendKeys({"q"});
      ASSERT_TRUE(menu->waitForExit()) << menu->screen();
      EXPECT_EQ(menu->exitStatus(), 0);
    }
    EXPECT_FALSE(files.exists(holder.lockFile));
  }
}

}  // namespace
}  // namespace suite::host
