#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace {

namespace fs = std::filesystem;
using suite::testing::TmuxDriver;

const std::string kMenu = SUITE_BIN_DIR "/avrt";
const std::string kMenuScreen = "S U I T E   M E N U";

// A state file of the pilot's, with CR LF line ends and lines of its own.
const std::string kState =
    "# my suite\r\noption.13=0\r\noption.20=99\r\ntextColor=7\r\nmine=kept\r\nsuiteDate=12-25-89\r\n"
    "aircraft.1=N4321K CESSNA 172\r\n";

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%y", &local);
  return text;
}

std::string withDate(std::string state, const std::string& date) {
  return state.replace(state.find("12-25-89"), 8, date);
}

// Each start of the menu writes today's date into the state file, in the
// date's own line; every other byte stays as it was.
TEST(SuiteDate, TheMenuWritesTodaysDateAtEveryStart) {
  suite::testing::requireEndToEnd({kMenu});
  suite::testing::TestPlatform files;
  files.writeFile("state.txt", kState);
  const std::string before = today();
  TmuxDriver menu;
  ASSERT_TRUE(menu.start(kMenu, {"state.txt"}, files.dir()));
  ASSERT_TRUE(menu.waitFor(kMenuScreen)) << menu.screen();
  const std::string after = today();
  const std::string written = files.readFile("state.txt");
  EXPECT_TRUE(written == withDate(kState, before) || written == withDate(kState, after)) << written;
  EXPECT_TRUE(menu.waitFor("Date: " + after)) << menu.screen();
  menu.sendKeys({"q"});
  ASSERT_TRUE(menu.waitForExit()) << menu.screen();
  EXPECT_EQ(menu.exitStatus(), 0);
}

// AV_SUITE_DATE fixes the date, for tests and demonstrations; a setting
// that is no date the logbook takes is refused with the reason, the state
// file left alone.
TEST(SuiteDate, AFixedDateIsKeptAndOneThatIsNoDateIsRefused) {
  suite::testing::requireEndToEnd({kMenu});
  const struct {
    std::string setting;
    bool date;
  } cases[] = {
      {"02-29-88", true},  {"12-31-99", true},  {"01-01-00", true},    {"12-25-89", true},
      {"13-01-26", false}, {"00-10-26", false}, {"02-30-26", false},   {"04-31-26", false},
      {"01-32-26", false}, {"1-1-26", false},   {"12-25-1989", false}, {"12/25/89", false},
      {"tomorrow", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    suite::testing::TestPlatform files;
    files.writeFile("state.txt", kState);
    TmuxDriver menu;
    ASSERT_TRUE(menu.start(kMenu, {"state.txt"}, files.dir(), {{"AV_SUITE_DATE", c.setting}}));
    if (c.date) {
      ASSERT_TRUE(menu.waitFor("Date: " + c.setting)) << menu.screen();
      EXPECT_EQ(files.readFile("state.txt"), withDate(kState, c.setting));
      menu.sendKeys({"q"});
    }
    ASSERT_TRUE(menu.waitForExit()) << menu.screen();
    EXPECT_EQ(menu.exitStatus(), c.date ? 0 : 1);
    if (c.date) continue;
    EXPECT_TRUE(menu.waitFor("avrt: AV_SUITE_DATE=" + c.setting + " is not a date MM-DD-YY"))
        << menu.screen();
    EXPECT_EQ(files.readFile("state.txt"), kState);
  }
}

// The demonstration on a fixed date: its logbook is laid out around that
// date, and the menu keeps it.
TEST(SuiteDate, TheDemoOnAFixedDateLaysItsLogbookOutAroundIt) {
  suite::testing::requireEndToEnd({SUITE_BIN_DIR "/avdemo", kMenu, SUITE_BIN_DIR "/avlib"});
  suite::testing::TestPlatform files;
  TmuxDriver demo;
  ASSERT_TRUE(demo.start(SUITE_BIN_DIR "/avdemo", {"demo", SUITE_SOURCE_DIR "/data"}, files.dir(),
                         {{"AV_SUITE_DATE", "06-15-26"}}));
  ASSERT_TRUE(demo.waitFor("Date: 06-15-26")) << demo.screen();
  EXPECT_NE(files.readFile("demo/avstate.ini").find("\nsuiteDate=06-15-26\n"), std::string::npos);
  demo.sendKeys({"q"});
  ASSERT_TRUE(demo.waitForExit()) << demo.screen();
  EXPECT_EQ(demo.exitStatus(), 0);
  EXPECT_TRUE(demo.waitFor("avdemo: made a logbook around 06-15-26")) << demo.screen();
}

}  // namespace
