/*
 * Supplies a pilot and a suite state that agree with each other: the dates of samplePilot are
 * chosen against the suite date the constructor sets. A test writes the profile and queues its
 * keys first, then calls runLogbook, which relies on programEndOf to catch the thrown end and to
 * fail the test if none comes.
 */
#include "logbook/tests/logbook_fixture.h"

namespace logbook {

LogbookProfile samplePilot() {
  LogbookProfile p;
  p.hourTotals = {125.3F, 0, 4.5F, 120.3F, 9.5F, 110, 19.8F, 100.8F, 29, 129.8F};
  p.pilotProfile = {"ALEX MORGAN",  "1420 RUNWAY LANE", "CENTENNIAL CO 80112",
                    "303-555-0142", "06-15-88",         "01-10-89",
                    "SECOND",       "PRIVATE",          "05-01-85",
                    "12-31-90"};
  p.currencyDates = {"10-01-89", "11-02-89", "", "08-15-89", "09-20-89", "12-01-89"};
  // The last three values pack two numbers as approaches * 1000 + hours, so 3002.5 is shown as 3
  // approaches and 2.5 hours.
  p.currencyValues = {2, 1, 0, 3002.5F, 2001.5F, 3010};
  return p;
}

LogbookTest::LogbookTest() {
  state.suiteDate = "12-25-89";
  state.setOption(13, 0);
  state.setOption(20, 1);
  state.colors = suite::ColorRoles{7, 14, 4, 7, 1, 4};
  state.aircraftList[1] = "N4321K CESSNA 172";
  state.aircraftList[2] = "N55PA PIPER SENECA";
  state.aircraftList[3] = "N12AB DECATHLON";
  state.aircraftList[4] = "N733TW CESSNA 210";
  state.aircraftList[5] = "X";  // shorter than 2 characters: no aircraft
  tp.writeFile("avwrnd.dat", "");
}

suite::ProgramEnd LogbookTest::runLogbook() {
  return programEndOf([&] { Logbook(tp.platform, state).startLogbook(); });
}

// These four are literals, not read from state.colors, so a change of the colour roles in the
// constructor has to be carried over here by hand.
std::uint8_t LogbookTest::normal() const { return suite::attributeOf(7, 1); }
std::uint8_t LogbookTest::bar() const { return suite::attributeOf(4, 7); }
std::uint8_t LogbookTest::warning() const { return suite::attributeOf(31, 1); }
std::uint8_t LogbookTest::marker() const { return suite::attributeOf(23, 1); }

void LogbookTest::writeProfile(const LogbookProfile& profile) {
  tp.writeFile("pl.dat", profileBytes(profile));
}

}  // namespace logbook
