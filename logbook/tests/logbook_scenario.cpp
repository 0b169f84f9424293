/*
 * Drives a complete run of the logbook for tests that care about the saved profile or the
 * resulting state. The constructor prepares the state and the files, the test then queues keys on
 * tp.terminal, and run() has to come before savedProfile() for the result to mean anything.
 */
#include "logbook/tests/logbook_scenario.h"

#include <gtest/gtest.h>

#include "logbook/logbook.h"
#include "suite/exits.h"

namespace logbook::testing {

LogbookScenario::LogbookScenario(int logbookFunction, const LogbookProfile& profile) {
  state.suiteDate = "12-25-89";
  state.setOption(13, 0);
  // Option 20 tells the logbook which of its functions to start with.
  state.setOption(20, static_cast<float>(logbookFunction));
  state.colors = suite::ColorRoles{7, 14, 4, 7, 1, 4};
  state.aircraftList[1] = "CESSNA 152 N4711";
  state.aircraftList[2] = "PIPER ARCHER N2233";
  tp.writeFile("avwrnd.dat", "");
  tp.writeFile("pl.dat", profileBytes(profile));
}

LogbookProfile LogbookScenario::sampleProfile() {
  LogbookProfile profile;
  profile.hourTotals = {120.5F, 10, 0, 110.5F, 20, 100.5F, 30, 125.5F, 5, 130.5F};
  profile.pilotProfile = {"JOHN Q PILOT", "1 RUNWAY RD", "DENVER CO 80202", "303-555-0100", "06-01-89",
                          "06-01-89",     "2",           "PRIVATE",         "01-15-85",     "06-01-91"};
  profile.currencyDates = {"10-01-89", "11-01-89", "12-01-89", "09-01-89", "10-01-89", "11-01-89"};
  profile.currencyValues = {1, 2, 3, 2001.5F, 3002, 1001};
  return profile;
}

void LogbookScenario::run() {
  try {
    Logbook(tp.platform, state).startLogbook();
  } catch (const suite::ProgramEnd&) {
  }
  // Keys left over mean the program ended early, which the swallowed exception would otherwise
  // hide.
  EXPECT_TRUE(tp.terminal.scriptDone()) << "the program ended before the script did";
}

LogbookProfile LogbookScenario::savedProfile() const {
  // The constructor has already written this file, so finding the starting profile here does not
  // show that the program saved it. An unreadable file records a failure and yields an empty
  // profile, so the caller's own checks still run.
  const ProfileRead read = parseProfile(tp.readFile("pl.dat"));
  EXPECT_TRUE(read.profile.has_value()) << read.problem;
  return read.profile.value_or(LogbookProfile{});
}

}  // namespace logbook::testing
