#include "testing/e2e/end_to_end.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "logbook/model/profile.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/tmux_driver.h"

namespace logbook {
namespace {

using suite::testing::TmuxDriver;

const std::string kMenu = SUITE_BIN_DIR "/avrt";
// The suite state with the logbook function the menu program asked for.
std::string stateWithFunction(int function) {
  return suite::testing::stateFileText({.logbookFunction = function,
                                        .textColor = 7,
                                        .highlightForeColor = 4,
                                        .highlightBackColor = 7,
                                        .backgroundColor = 1,
                                        .aircraft = {"N4321K CESSNA 172", "N55PA PIPER SENECA"}});
}
const std::string kState = stateWithFunction(0);

// The code of the MEL 1.2 flight in aircraft 2 on 10-10-89, and a pilot with
// ten hours in every column before and after it.
const std::string kMelFlightCode =
    "\x99\xCA"
    "4\xFA\xFA\xFA\x0C\xFA\xFA\xFA\x0C\xFA\x07\xFA\x0C";
LogbookProfile tenHourPilot(bool withMelFlight) {
  LogbookProfile profile;
  profile.pilotProfile[kPilotName] = "ALEX MORGAN";
  profile.hourTotals.fill(10.0F);
  if (withMelFlight) profile.hourTotals = {10, 11.2F, 10, 11.2F, 10, 10.7F, 10.5F, 11.2F, 10, 11.2F};
  return profile;
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite::testing::requireEndToEnd({kMenu, SUITE_BIN_DIR "/avpl"});
    files.writeFile("state.txt", kState);
    files.writeFile("avwrnd.dat", "");
  }
  // Sends keys and waits for what they bring up.
  ::testing::AssertionResult shows(const std::vector<std::string>& keys, const std::string& shown) {
    tmux.sendKeys(keys);
    if (tmux.waitFor(shown)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << shown << "\" on\n" << tmux.screen();
  }

  // From the logbook screen: MEL 1.2 (DAY 1.2, VFR 0.7, PIC 1.2) in aircraft 2
  // on 10-10-89, logged until the totals show it.
  ::testing::AssertionResult logMelFlight(const std::string& remarks, const std::string& totalsShown) {
    const std::string bar = "\xe2\x94\x82";  // the column separator as the terminal shows it
    tmux.sendKeys({"Right"});
    tmux.typeText("1.2");
    if (auto shown = shows({"Enter"}, "Log hours"); !shown) return shown;
    tmux.typeText("1.2");
    tmux.sendKeys({"Enter"});
    tmux.typeText(".7");
    if (auto shown = shows({"Enter"}, "0.7     0.5" + bar); !shown) return shown;
    tmux.typeText("1.2");
    if (auto shown = shows({"Enter", "Enter", "Enter", "Enter", "l"},
                           "Enter index number of aircraft of this flight:");
        !shown) {
      return shown;
    }
    if (auto shown = shows({}, " 2 N55PA PIPER SENECA"); !shown) return shown;
    tmux.typeText("2");
    if (auto shown = shows({"Enter"}, "Enter date of flight:"); !shown) return shown;
    tmux.typeText("101089");
    if (auto shown = shows({}, "Is your entry correct (Y/N)?"); !shown) return shown;
    if (auto shown = shows({"y"}, "From-To/Remarks (40 Char):"); !shown) return shown;
    tmux.typeText(remarks);
    return shows({"Enter"}, totalsShown);
  }

  suite::testing::TestPlatform files;  // its directory is the logbook's
  TmuxDriver tmux;
};

TEST_F(EndToEndTest, TheMenuStartsTheLogbookAFlightIsLoggedAndEscReturns) {
  files.writeFile("pl.dat", profileBytes(tenHourPilot(false)));
  ASSERT_TRUE(tmux.start(kMenu, {"state.txt"}, files.dir()));
  ASSERT_TRUE(tmux.waitFor("S U I T E   M E N U")) << tmux.screen();
  const std::string bar = "\xe2\x94\x82";
  ASSERT_TRUE(shows({"1"}, "Pilot name........: ALEX MORGAN"));
  ASSERT_TRUE(logMelFlight("@KDEN-KCOS, training",
                           "11.2    10.0" + bar + "   11.2    10.0" + bar + "   10.7    10.5" + bar));
  ASSERT_TRUE(shows({"Escape"}, "S U I T E   M E N U"));

  EXPECT_EQ(files.readFile("pllog.dat"), kMelFlightCode + ",@KDEN-KCOS  training,");
  EXPECT_EQ(files.readFile("pl.dat"), profileBytes(tenHourPilot(true)));
  EXPECT_EQ(files.readFile("pl.dat").substr(0, 40), " 10 , 11.2 , 10 , 11.2 , 10 , 10.7 , 10.");
  EXPECT_NE(files.readFile("state.txt").find("option.20=1\n"), std::string::npos);
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
}

// A flight logged and then left without the leave (Alt+Q, or the window
// closed): the log and the totals agree, the flight counted once.
class LoggedFlightEnd : public EndToEndTest {
 protected:
  void logThenEnd(bool closeWindow) {
    files.writeFile("pl.dat", profileBytes(tenHourPilot(false)));
    files.writeFile("state.txt", stateWithFunction(1));
    ASSERT_TRUE(tmux.start(SUITE_BIN_DIR "/avpl", {"state.txt"}, files.dir()));
    ASSERT_TRUE(tmux.waitFor("Pilot name........: ALEX MORGAN")) << tmux.screen();
    ASSERT_TRUE(logMelFlight("ONCE", "11.2    10.0"));
    if (closeWindow) {
      tmux.closeWindow();
    } else {
      ASSERT_TRUE(shows({"M-q"}, "S U I T E   M E N U"));
    }
    EXPECT_EQ(files.readFile("pllog.dat"), kMelFlightCode + ",ONCE,");
    EXPECT_EQ(files.readFile("pl.dat"), profileBytes(tenHourPilot(true)));
    EXPECT_FALSE(files.exists("plintent.dat"));
  }
};

TEST_F(LoggedFlightEnd, AltQ) { logThenEnd(false); }

// Asked to end by the system in the hours grid after a profile change: the
// change is saved, the terminal given back, and no menu program started.
class AskedToEnd : public LoggedFlightEnd {
 protected:
  void renameThenEnd(bool hangUp) {
    LogbookProfile profile;
    profile.pilotProfile[kPilotName] = "ALEX MORGAN";
    files.writeFile("pl.dat", profileBytes(profile));
    files.writeFile("state.txt", suite::testing::stateFileText({.logbookFunction = 1}));
    ASSERT_TRUE(tmux.start(SUITE_BIN_DIR "/avpl", {"state.txt"}, files.dir()));
    ASSERT_TRUE(tmux.waitFor("Pilot name........: ALEX MORGAN")) << tmux.screen();
    ASSERT_TRUE(shows({"c"}, "Change data in which field (1-12):"));
    ASSERT_TRUE(shows({"1", "Enter"}, "Correct name:"));
    tmux.typeText("NEW NAME");
    ASSERT_TRUE(shows({"Enter"}, "Pilot name........: NEW NAME"));
    profile.pilotProfile[kPilotName] = "NEW NAME";
    if (hangUp) {
      tmux.closeWindow();
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (files.readFile("pl.dat") != profileBytes(profile) &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    } else {
      ASSERT_EQ(::kill(tmux.pid(), SIGTERM), 0);
      ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
      EXPECT_EQ(tmux.exitStatus(), 143);
      const std::string last = tmux.screen();
      EXPECT_EQ(last.find("PILOT HOURS"), std::string::npos) << last;  // the full screen was left
      EXPECT_EQ(last.find("S U I T E"), std::string::npos) << last;
    }
    EXPECT_EQ(files.readFile("pl.dat"), profileBytes(profile));
    EXPECT_EQ(files.readFile("state.txt"), suite::testing::stateFileText({.logbookFunction = 1}));
  }
};

TEST_F(AskedToEnd, Terminated) { renameThenEnd(false); }

TEST_F(AskedToEnd, HungUp) { renameThenEnd(true); }

TEST_F(LoggedFlightEnd, WindowClosed) { logThenEnd(true); }

}  // namespace
}  // namespace logbook
