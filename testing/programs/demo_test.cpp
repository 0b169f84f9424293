#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/menu_walks.h"
#include "testing/e2e/tmux_driver.h"

namespace {

namespace fs = std::filesystem;
using suite::testing::TempDirectory;
using suite::testing::TmuxDriver;

const std::string kDemo = SUITE_BIN_DIR "/avdemo";
const std::string kData = SUITE_SOURCE_DIR "/data";

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct DemoRun {
  std::string menu;  // the menu's screen
  std::optional<int> status;
};

// Starts the demo in dir/demo and quits its menu.
DemoRun runDemoAndQuit(const fs::path& dir) {
  TmuxDriver tmux;
  DemoRun run;
  EXPECT_TRUE(tmux.start(kDemo, {"demo", kData}, dir));
  EXPECT_TRUE(tmux.waitFor("Date: ")) << tmux.screen();
  run.menu = tmux.screen();
  tmux.sendKeys({"q"});
  EXPECT_TRUE(tmux.waitForExit()) << tmux.screen();
  run.status = tmux.exitStatus();
  return run;
}

// A first start lays out the logbook, the state file and every library and
// starts the menu in the directory; a second keeps what the first made (the
// pilot's changes) and starts the menu on it again.
TEST(Demo, LaysOutTheDemoOnceAndStartsTheMenuInIt) {
  suite::testing::requireEndToEnd({kDemo, SUITE_BIN_DIR "/avrt", SUITE_BIN_DIR "/avlib"});
  TempDirectory dir;
  const DemoRun first = runDemoAndQuit(dir.path());
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.menu.find("Library files missing"), std::string::npos) << first.menu;
  const fs::path demo = dir.path() / "demo";
  for (const char* file : {"avstate.ini", "pl.dat", "pllog.dat", "avwn.dat", "avwrnd.dat", "avvrnd.dat",
                           "avurnd.dat", "avst.dat", "avil.dat", "avin.dat"})
    EXPECT_TRUE(fs::is_regular_file(demo / file)) << file;
  EXPECT_TRUE(fs::is_directory(demo / "drive_d" / "avpro"));

  std::ofstream(demo / "avstate.ini", std::ios::app) << "# the pilot's own line\n";
  const std::string log = fileText(demo / "pllog.dat");
  fs::remove(demo / "avvn.dat");
  const DemoRun second = runDemoAndQuit(dir.path());
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.menu.find("Library files missing here: AVVN.DAT"), std::string::npos) << second.menu;
  EXPECT_NE(fileText(demo / "avstate.ini").find("# the pilot's own line\n"), std::string::npos);
  EXPECT_EQ(fileText(demo / "pllog.dat"), log);
}

// The demo starts the programs in its own directory: a printer named
// relative to where the user started it is still that printer.
TEST(Demo, APrinterNamedRelativeIsTakenFromWhereTheUserStarted) {
  suite::testing::requireEndToEnd({kDemo, SUITE_BIN_DIR "/avrt", SUITE_BIN_DIR "/avpl"});
  TempDirectory dir;
  fs::create_directory(dir.path() / "out");
  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start(kDemo, {"demo", kData}, dir.path(), {{"AV_LPT1", "pdf:out"}}));
  ASSERT_NO_FATAL_FAILURE(suite::testing::printLogbookFromMenu(tmux, "T"));
  ASSERT_TRUE(tmux.waitFor("Print the pilot logbook")) << tmux.screen();
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  std::vector<std::string> printed;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path() / "out"))
    printed.push_back(entry.path().filename().string());
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].substr(0, 5), "avpl-");
}

// Without its data the demo says which directory it looked in and makes nothing.
TEST(Demo, MissingDataIsNamedAndNothingIsMade) {
  suite::testing::requireEndToEnd({kDemo});
  TempDirectory dir;
  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start(kDemo, {"demo", (dir.path() / "no-data").string()}, dir.path()));
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 1);
  EXPECT_NE(tmux.screen().find("no-data is missing"), std::string::npos) << tmux.screen();
  EXPECT_FALSE(fs::exists(dir.path() / "demo"));
}

}  // namespace
