#include <gtest/gtest.h>

#include <filesystem>

#include "logbook/logbook.h"
#include "logbook/tests/logbook_scenario.h"
#include "logbook/tests/report_fixture.h"
#include "suite/key.h"

namespace logbook {
namespace {

using suite::keys::kEsc;
using testing::LogbookScenario;

TEST(ResetHours, YesEmptiesTheLogAndZeroesTheTotalsKeepingTheProfile) {
  LogbookScenario run(3);
  run.tp.terminal.then([&] {
    EXPECT_EQ(run.tp.text(1, 22, 37), "R E S E T   L O G B O O K   H O U R S");
    EXPECT_EQ(run.tp.text(11, 10, 54), "This function will reset ALL logged data back to zero.");
    EXPECT_EQ(run.tp.text(13, 10, 44), "Are you SURE you wish to do this (YES/NO)  _");
    EXPECT_EQ(run.tp.text(25, 20, 40), "Type YES or NO and press enter.      Esc");
  });
  run.tp.terminal.type("YES\r");
  run.run();
  ASSERT_TRUE(run.tp.exists("pllog.dat"));
  EXPECT_EQ(run.tp.readFile("pllog.dat"), "");
  const LogbookProfile saved = run.savedProfile();
  EXPECT_EQ(saved.hourTotals, (std::array<float, kHourColumns>{}));
  EXPECT_EQ(saved.currencyDates, (std::array<std::string, 6>{}));
  EXPECT_EQ(saved.currencyValues, (std::array<float, 6>{}));
  EXPECT_EQ(saved.pilotProfile, LogbookScenario::sampleProfile().pilotProfile);
  EXPECT_EQ(run.tp.terminal.beeps(), 0);

  // The next run of the logbook screen shows the zeroed figures.
  run.state.setOption(20, 1);
  run.tp.terminal.then([&] {
    EXPECT_EQ(run.tp.text(4, 25, 12), "JOHN Q PILOT");
    for (int column = 2; column <= 74; column += 8)
      EXPECT_EQ(run.tp.text(20, column, 7), "    0.0") << column;
    EXPECT_EQ(run.tp.text(5, 59, 14), std::string(11, ' ') + "0.0");
  });
  run.tp.terminal.key(kEsc);
  run.run();
}

TEST(ResetHours, AnythingButYesTakesNoAction) {
  for (const char* answer : {"yes\r", "Yes\r", " YES\r", "YES \r", "NO\r", "\r", "\x1b"}) {
    LogbookScenario run(3);
    run.tp.writeFile("pllog.dat",
                     testing::flightLogBytes({testing::loggedFlight("06-01-89", 1, {.sel = 1})}));
    const std::string profile = run.tp.readFile("pl.dat");
    const std::string log = run.tp.readFile("pllog.dat");
    run.tp.terminal.type(answer).then([&] { EXPECT_EQ(run.tp.text(12, 30, 15), "NO ACTION TAKEN"); });
    run.run();
    EXPECT_EQ(run.tp.readFile("pl.dat"), profile) << answer;
    EXPECT_EQ(run.tp.readFile("pllog.dat"), log) << answer;
    EXPECT_EQ(run.tp.terminal.beeps(), 1) << answer;
  }
}

TEST(ResetHours, ALogThatCannotBeEmptiedLeavesTheTotals) {
  LogbookScenario run(3);
  std::filesystem::create_directory(run.tp.dir() / "pllog.dat");
  const std::string profile = run.tp.readFile("pl.dat");
  run.tp.terminal.type("YES\r").then([&] {
    EXPECT_EQ(run.tp.text(10, 10, 34), "The flight log cannot be emptied: ");
    EXPECT_EQ(run.tp.text(12, 30, 15), "NO ACTION TAKEN");
  });
  run.run();
  EXPECT_EQ(run.tp.readFile("pl.dat"), profile);
  EXPECT_TRUE(std::filesystem::is_directory(run.tp.dir() / "pllog.dat"));
}

}  // namespace
}  // namespace logbook
