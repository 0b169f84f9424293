/*
 * Runs logbook function 3 and checks that only the exact answer YES empties pllog.dat and zeroes
 * the figures in pl.dat. Each test compares the files after the run with what they held before or
 * with zeroed values. The terminal script must be queued before run(3), which plays it to the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "logbook/logbook.h"
#include "logbook/tests/sample_logbook.h"
#include "suite/input/key.h"

namespace logbook {
namespace {

using suite::keys::kEsc;
using ResetHours = SampleLogbookTest;

TEST_F(ResetHours, YesEmptiesTheLogAndZeroesTheTotalsKeepingTheProfile) {
  // Queued ahead of any key, so it checks the question as first shown.
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(1, 22, 37), "R E S E T   L O G B O O K   H O U R S");
    EXPECT_EQ(tp.text(11, 10, 54), "This function will reset ALL logged data back to zero.");
    EXPECT_EQ(tp.text(13, 10, 44), "Are you SURE you wish to do this (YES/NO)  _");
    EXPECT_EQ(tp.text(25, 20, 40), "Type YES or NO and press enter.      Esc");
  });
  tp.terminal.type("YES\r");
  run(3);
  ASSERT_TRUE(tp.exists("pllog.dat"));
  // The log must remain as an empty file; a deleted one would fail the check above.
  EXPECT_EQ(tp.readFile("pllog.dat"), "");
  const LogbookProfile saved = savedProfile();
  EXPECT_EQ(saved.hourTotals, (std::array<float, kHourColumns>{}));
  EXPECT_EQ(saved.currencyDates, (std::array<std::string, 6>{}));
  EXPECT_EQ(saved.currencyValues, (std::array<float, 6>{}));
  EXPECT_EQ(saved.pilotProfile, testing::sampleProfile().pilotProfile);
  EXPECT_EQ(tp.terminal.beeps(), 0);

  // The next run of the logbook screen shows the zeroed figures.
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(4, 25, 12), "JOHN Q PILOT");
    // Ten figures, eight columns apart: 2, 10, 18 and so on up to 74.
    for (int column = 2; column <= 74; column += 8) EXPECT_EQ(tp.text(20, column, 7), "    0.0") << column;
    EXPECT_EQ(tp.text(5, 59, 14), std::string(11, ' ') + "0.0");
  });
  tp.terminal.key(kEsc);
  run(1);
}

TEST_F(ResetHours, AnythingButYesTakesNoAction) {
  // Case and spaces count: yes, Yes and YES with a space on either side are all refused, as are an
  // empty answer and Esc (\x1b).
  for (const char* answer : {"yes\r", "Yes\r", " YES\r", "YES \r", "NO\r", "\r", "\x1b"}) {
    forgetEarlierRuns();
    tp.writeFile("pllog.dat", testing::flightLogBytes({testing::loggedFlight("06-01-89", 1, {.sel = 1})}));
    const std::string profile = tp.readFile("pl.dat");
    const std::string log = tp.readFile("pllog.dat");
    tp.terminal.type(answer).then([&] { EXPECT_EQ(tp.text(12, 30, 15), "NO ACTION TAKEN"); });
    run(3);
    EXPECT_EQ(tp.readFile("pl.dat"), profile) << answer;
    EXPECT_EQ(tp.readFile("pllog.dat"), log) << answer;
    EXPECT_EQ(tp.terminal.beeps(), 1) << answer;
  }
}

TEST_F(ResetHours, ALogThatCannotBeEmptiedLeavesTheTotals) {
  // A directory in place of the log cannot be emptied. The log has to be dealt with before the
  // totals are saved, or pl.dat would already be changed when the failure shows.
  std::filesystem::create_directory(tp.dir() / "pllog.dat");
  const std::string profile = tp.readFile("pl.dat");
  tp.terminal.type("YES\r").then([&] {
    EXPECT_EQ(tp.text(10, 10, 46), "The flight log pllog.dat could not be emptied:");
    EXPECT_EQ(tp.text(13, 10, 23), "Nothing has been reset.");
  });
  tp.terminal.key(suite::keys::kEnter);
  run(3);
  EXPECT_EQ(tp.readFile("pl.dat"), profile);
  EXPECT_EQ(tp.terminal.beeps(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(tp.dir() / "pllog.dat"));
}

}  // namespace
}  // namespace logbook
