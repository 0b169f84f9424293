/*
 * Runs the real avpl program under strace, makes one chosen system call fail and checks that the
 * files keep their old contents and that a second attempt succeeds. LogbookRun writes the starting
 * files, remembers the bytes of pl.dat and pllog.dat, and drives the screen through tmux. Each
 * test goes through start, the action that meets the fault, expectUnchanged and the retry, in that
 * order. As the fault strikes once, the retry needs no restart.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "logbook/model/flight_log.h"
#include "logbook/model/profile.h"
#include "logbook/tests/sample_logbook.h"
#include "testing/doubles/state_file_text.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/fault_injection.h"

namespace logbook {
namespace {

using suite::testing::FaultCase;
using suite::testing::FaultedProgram;

const std::string kLogbook = SUITE_BIN_DIR "/avpl";
// With the lock the logbook holds while it runs.
const std::vector<std::string> kFiles = {"state.txt", "avwrnd.dat", "pl.dat", "pllog.dat", "pl.lck"};

class WriteFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite::testing::requireEndToEnd({kLogbook, SUITE_BIN_DIR "/avrt"}, {suite::testing::kStrace});
  }
};

// The logbook of the sample pilot with two flights, under strace with one
// fault; the fault comes once, so the next attempt meets none.
class LogbookRun : public FaultedProgram {
 public:
  explicit LogbookRun(const FaultCase& fault) : FaultedProgram(fault) {
    files.writeFile("state.txt",
                    suite::testing::stateFileText({.logbookFunction = 1, .aircraft = {"N4321K"}}));
    files.writeFile("avwrnd.dat", "");
    files.writeFile("pl.dat", profileBytes(testing::sampleProfile()));
    files.writeFile("pllog.dat",
                    testing::flightLogBytes({testing::loggedFlight("06-01-89", 1, {.sel = 2.1F}, "ONE"),
                                             testing::loggedFlight("06-02-89", 1, {.sel = 1.5F}, "TWO")}));
    // Read back before the program starts, as the reference for expectUnchanged.
    profile = files.readFile("pl.dat");
    log = files.readFile("pllog.dat");
  }

  ::testing::AssertionResult start() {
    return FaultedProgram::start(kLogbook, {"state.txt"}, "Pilot name........: JOHN Q PILOT");
  }
  // MEL 1.0 typed and taken, then logged.
  ::testing::AssertionResult logFlight() {
    // Right moves from the first field to MEL. Enter takes the typed 1, and only then does the
    // screen offer to log the hours.
    tmux.sendKeys({"Right"});
    tmux.typeText("1");
    if (auto shown = shows({"Enter"}, "Log hours"); !shown) return shown;
    return logTheFlightInTheGrid();
  }
  // The grid of a flight kept after a failed log starts on its first field:
  // Right moves on to DAY, where the flight can be logged.
  ::testing::AssertionResult backToTheSplitFields() {
    // Looks before each Right, so it stops at the first field that offers logging and does not run
    // past it. After four moves the last look below gives the failure message.
    for (int field = 0; field < 4; ++field) {
      if (tmux.waitFor("Log hours", std::chrono::milliseconds(500))) return ::testing::AssertionSuccess();
      tmux.sendKeys({"Right"});
    }
    return shows({}, "Log hours");
  }
  // L in the grid: aircraft 1 on 01-01-89 with the remarks X, up to the last Enter.
  ::testing::AssertionResult logTheFlightInTheGrid() {
    if (auto shown = shows({"l"}, "Enter index number of aircraft of this flight:"); !shown) return shown;
    if (auto shown = shows({"1", "Enter"}, "Enter date of flight:"); !shown) return shown;
    tmux.typeText("010189");
    if (auto shown = shows({}, "Is your entry correct (Y/N)?"); !shown) return shown;
    if (auto shown = shows({"y"}, "From-To/Remarks (40 Char):"); !shown) return shown;
    tmux.typeText("X");
    // Returns without waiting for a screen, because what follows depends on the fault: an error
    // message on the first attempt, the pilot's screen on the second. The caller checks which.
    tmux.sendKeys({"Enter"});
    return ::testing::AssertionSuccess();
  }
  // The files as they were, nothing beside them, and one injected call: the
  // one the fault aims at.
  void expectUnchanged() {
    // Compared byte for byte, so a half-written record or a changed total would show. It has to be
    // called before the retry, which changes the files.
    EXPECT_EQ(files.readFile("pl.dat"), profile);
    EXPECT_EQ(files.readFile("pllog.dat"), log);
    EXPECT_EQ(filesBeside(kFiles), std::vector<std::string>{});
    EXPECT_TRUE(injectedAsPlanned());
  }

  std::string profile;
  std::string log;
};

TEST_F(WriteFaultsTest, AFailingCallOfAFlightAppendLogsNothingAndTheNextAttemptLogsIt) {
  // Each case names the failing call and its error, the text that marks the aimed-at call in the
  // trace, and the message expected on screen. The texts ending in Input match just the start of
  // the system's Input/output error.
  const FaultCase faults[] = {
      {"the log's write", {"write", "ENOSPC", "pllog.dat"}, "pllog.dat>", "No space left on device."},
      {"the log's write past a file-size limit",
       {"write", "EFBIG", "pllog.dat", "1", "SIGXFSZ"},
       "pllog.dat>",
       "File too large."},
      {"the log's fsync",
       {"fsync", "EIO", "pllog.dat"},
       "pllog.dat>",
       "pllog.dat could not be written: Input"},
      {"the intent's fsync", {"fsync", "EIO"}, "/.plintent.dat.", "plintent.dat could not be written: Input"},
      {"the intent's rename",
       {suite::testing::kRenames, "EIO"},
       "/plintent.dat\"",
       "plintent.dat could not be written: Input"},
      {"the profile's rename",
       {suite::testing::kRenames, "EIO", "", "2"},
       "/pl.dat\"",
       "pl.dat could not be saved: Input"},
  };
  for (const FaultCase& fault : faults) {
    // Names the case in any failure, as all of them share the lines below.
    SCOPED_TRACE(fault.what);
    // A new run for each fault: fresh files and a fault not yet used up.
    LogbookRun run(fault);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.logFlight());
    ASSERT_TRUE(run.shows({}, "The flight could not be added to pllog.dat:"));
    ASSERT_TRUE(run.shows({}, fault.shown));
    run.expectUnchanged();

    // Enter closes the error message and brings back the grid with the typed hours still in it, so
    // the retry below does not enter MEL again.
    ASSERT_TRUE(run.shows({"Enter"}, "PILOT HOURS - ENTER FLIGHT HOURS"));
    ASSERT_TRUE(run.backToTheSplitFields());
    ASSERT_TRUE(run.logTheFlightInTheGrid());
    ASSERT_TRUE(run.shows({}, "Pilot name........: JOHN Q PILOT"));
    ASSERT_TRUE(run.shows({"Escape"}, "S U I T E   M E N U"));
    ASSERT_TRUE(run.quitTheMenu());
    const std::vector<FlightRecord> records = parseFlightLog(run.files.readFile("pllog.dat"));
    // The two starting flights and the new one. Four would mean that the failed attempt had left
    // its record behind.
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[2].remarks, "X");
    const ProfileRead saved = parseProfile(run.files.readFile("pl.dat"));
    ASSERT_TRUE(saved.profile);
    // The flight of 1.0 hour may count once only, although it was logged in two attempts.
    EXPECT_FLOAT_EQ(saved.profile->hourTotals[kTotal], testing::sampleProfile().hourTotals[kTotal] + 1.0F);
    // Checked after the program has ended: an intent file still lying here would mean that the
    // append was not finished.
    EXPECT_EQ(run.filesBeside(kFiles), std::vector<std::string>{});
  }
}

TEST_F(WriteFaultsTest, AFailingCallOfTheProfileSaveKeepsTheOldFileAndTryAgainSavesIt) {
  // The rename needs no count here: saving the profile meets no earlier rename, whereas in a
  // flight append the one of plintent.dat comes first and pl.dat's is the second.
  const FaultCase faults[] = {
      {"the fsync", {"fsync", "EIO"}, "/.pl.dat.", "Input/output error."},
      {"the rename", {suite::testing::kRenames, "EIO"}, "/pl.dat\"", "Input/output error."},
  };
  for (const FaultCase& fault : faults) {
    SCOPED_TRACE(fault.what);
    LogbookRun run(fault);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.shows({"c"}, "Change data in which field (1-12):"));
    ASSERT_TRUE(run.shows({"1", "Enter"}, "Correct name:"));
    run.tmux.typeText("NEW NAME");
    // The new name is on screen but not yet on disk; Escape starts the save, and there the fault
    // strikes.
    ASSERT_TRUE(run.shows({"Enter"}, "Pilot name........: NEW NAME"));
    ASSERT_TRUE(run.shows({"Escape"}, "The logbook file pl.dat could not be saved:"));
    ASSERT_TRUE(run.shows({}, fault.shown));
    run.expectUnchanged();

    // T tries the save again from the error screen. The program still holds the new name, so
    // nothing is typed twice.
    run.tmux.sendKeys({"t"});
    ASSERT_TRUE(run.quitTheMenu());
    const ProfileRead saved = parseProfile(run.files.readFile("pl.dat"));
    ASSERT_TRUE(saved.profile);
    EXPECT_EQ(saved.profile->pilotProfile[kPilotName], "NEW NAME");
    // Saving the profile must leave the flight log alone.
    EXPECT_EQ(run.files.readFile("pllog.dat"), run.log);
  }
}

}  // namespace
}  // namespace logbook
