#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/doubles/read_only_folder.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace {

namespace fs = std::filesystem;
using suite::testing::TmuxDriver;

const std::string kLogbook = SUITE_BIN_DIR "/avpl";
const std::string kMenu = SUITE_BIN_DIR "/avrt";
const std::string kLogbookScreen = "P I L O T   L O G B O O K";
const std::string kMenuScreen = "S U I T E   M E N U";
// The state's own date, fixed, so that the menu leaves the state file as it is.
const TmuxDriver::Environment kStateDate = {{"AV_SUITE_DATE", suite::testing::StateFileFields{}.suiteDate}};

// The state, the data-disk file and the demo logbook in dir.
void writeLogbookFolder(const suite::testing::TestPlatform& files) {
  files.writeFile("state.txt", suite::testing::stateFileText({.logbookFunction = 1}));
  files.writeFile("avwrnd.dat", "");
  const std::string demo = "'" SUITE_BIN_DIR "/avpl-demo' '" + files.dir().string() + "' 12-25-89";
  ASSERT_EQ(std::system(demo.c_str()), 0);
}

// Whether the screen says text: a message longer than a row wraps, where a
// blank may have ended the row, so blanks and line ends do not count.
bool says(const std::string& screen, std::string text) {
  std::string shown = screen;
  std::erase_if(shown, [](char c) { return c == ' ' || c == '\n'; });
  std::erase_if(text, [](char c) { return c == ' '; });
  return shown.find(text) != std::string::npos;
}

// In a logbook folder that may not be written no lock file can be made: the
// logbook holds pl.dat itself, and a second start is refused. Without
// pl.dat there is nothing to lock, and the start is refused with why.
TEST(Locks, ALogbookInAFolderThatCannotBeWrittenIsStillKeptToOneProgram) {
  suite::testing::requireEndToEnd({kLogbook, kMenu, SUITE_BIN_DIR "/avpl-demo"});
  suite::testing::TestPlatform files;
  ASSERT_NO_FATAL_FAILURE(writeLogbookFolder(files));
  {
    const suite::testing::ReadOnlyFolder readOnly(files.dir());
    ASSERT_TRUE(readOnly.readOnly()) << "the folder cannot be made read-only here";
    TmuxDriver first;
    ASSERT_TRUE(first.start(kLogbook, {"state.txt"}, files.dir(), kStateDate));
    ASSERT_TRUE(first.waitFor(kLogbookScreen)) << first.screen();

    TmuxDriver second;
    ASSERT_TRUE(second.start(kLogbook, {"state.txt"}, files.dir()));
    ASSERT_TRUE(second.waitForExit()) << second.screen();
    EXPECT_EQ(second.exitStatus(), 1);
    EXPECT_TRUE(
        says(second.screen(),
             "avpl: the logbook pl.dat is in use by another program; end that one, then start avpl again"))
        << second.screen();

    first.sendKeys({"Escape"});
    ASSERT_TRUE(first.waitFor(kMenuScreen)) << first.screen();
    first.sendKeys({"q"});
    ASSERT_TRUE(first.waitForExit()) << first.screen();
    EXPECT_EQ(first.exitStatus(), 0);
  }
  fs::remove(files.dir() / "pl.dat");
  const suite::testing::ReadOnlyFolder readOnly(files.dir());
  ASSERT_TRUE(readOnly.readOnly());
  TmuxDriver unlockable;
  ASSERT_TRUE(unlockable.start(kLogbook, {"state.txt"}, files.dir()));
  ASSERT_TRUE(unlockable.waitForExit()) << unlockable.screen();
  EXPECT_EQ(unlockable.exitStatus(), 1);
  EXPECT_TRUE(
      says(unlockable.screen(),
           "avpl: the logbook pl.dat cannot be locked against a second program: pl.lck cannot be made ("))
      << unlockable.screen();
  EXPECT_TRUE(says(unlockable.screen(), ") and pl.dat is not there")) << unlockable.screen();
}

// A program that keeps a file to itself, as the menu starts it.
struct FromMenu {
  std::string program;
  std::string menuKey;
  std::string shown;
  std::string refusal;
};

const FromMenu kFromMenu[] = {
    {"avduat", "5", "D U A T   C O M M U N I C A T I O N",
     "The dialing directory avduat.dat is in use by another program"},
    {"avpl", "1", kLogbookScreen, "The logbook pl.dat is in use by another program"},
};

// Refused by its lock at a start from the menu, a program says so on the
// screen, as its other early ends do, and goes back to the menu on a key.
TEST(Locks, ARefusalAtAStartFromTheMenuIsShownAndGoesBackToTheMenu) {
  suite::testing::requireEndToEnd({kLogbook, kMenu, SUITE_BIN_DIR "/avduat"});
  for (const FromMenu& holder : kFromMenu) {
    SCOPED_TRACE(holder.program);
    suite::testing::TestPlatform files;
    files.writeFile("state.txt", suite::testing::stateFileText({.logbookFunction = 1}));
    files.writeFile("avwrnd.dat", "");
    TmuxDriver first;
    ASSERT_TRUE(first.start(SUITE_BIN_DIR "/" + holder.program, {"state.txt"}, files.dir()));
    ASSERT_TRUE(first.waitFor(holder.shown)) << first.screen();

    TmuxDriver menu;
    ASSERT_TRUE(menu.start(kMenu, {"state.txt"}, files.dir(), kStateDate));
    ASSERT_TRUE(menu.waitFor(kMenuScreen)) << menu.screen();
    menu.sendKeys({holder.menuKey});
    ASSERT_TRUE(menu.waitFor(holder.refusal)) << menu.screen();
    EXPECT_TRUE(menu.waitFor("(process " + std::to_string(first.pid()) + ")")) << menu.screen();
    EXPECT_TRUE(menu.waitFor("End that one, then start " + holder.program + " again.")) << menu.screen();
    EXPECT_TRUE(menu.waitFor("Press any key to return to the menu.")) << menu.screen();
    menu.sendKeys({"x"});
    ASSERT_TRUE(menu.waitFor(kMenuScreen)) << menu.screen();
    menu.sendKeys({"q"});
    ASSERT_TRUE(menu.waitForExit()) << menu.screen();
    EXPECT_EQ(menu.exitStatus(), 0);

    EXPECT_FALSE(first.exited());
    first.sendKeys({"Escape"});
    ASSERT_TRUE(first.waitFor(kMenuScreen)) << first.screen();
    first.sendKeys({"q"});
    ASSERT_TRUE(first.waitForExit()) << first.screen();
  }
}

}  // namespace
