/*
 * Checks the import from a CSV file to the changed logbook: planImport decides what would happen,
 * commitImport writes the log and the totals, and addAircraft puts new tail numbers into the suite
 * state. The fixture holds a sample profile and a state with one of 30 aircraft slots taken. Tests
 * of refusals stop at the plan, the others commit and read pl.dat and pllog.dat back. In a plan,
 * refusal speaks of the import as a whole and refusals of single rows.
 */
#include "logbook/csv/logbook_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logbook/tests/sample_logbook.h"
#include "testing/doubles/test_platform.h"

namespace logbook::csv {
namespace {

using logbook::testing::flightLogBytes;
using logbook::testing::loggedFlight;

// Only some of the columns MyFlightbook files can have; the layout is still recognised, and a
// column that is not there counts as blank.
const std::string kHeader = "Date,Tail Number,Model,Total Flight Time,PIC,Dual Received,Night,Comments\r\n";
const std::string kPattern = "2026-06-01,N4455Q,C172,0.5,0.5,,,PATTERN\r\n";
const std::string kTrip = "2026-06-02,N4455Q,C172,1.2,1.2,,0.2,TRIP\r\n";

class LogbookImportTest : public ::testing::Test {
 protected:
  LogbookImportTest() {
    state.suiteDate = "01-03-27";
    state.aircraftList[1] = "N4455Q C172";
    tp.writeFile("pl.dat", profileBytes(logbook::testing::sampleProfile()));
  }
  // The name in.csv is only what messages begin with; the contents come in as file. Planning
  // leaves the state's aircraft list alone, so a test can plan one file and then import another
  // against the same free slots.
  ImportPlan plan(const std::string& file, ImportChoices choices = {}) {
    return planImport(tp.disk, state, "in.csv", file, choices);
  }
  // Plans and commits the import of file; the plan.
  ImportPlan import(const std::string& file, ImportChoices choices = {}) {
    ImportPlan planned = plan(file, std::move(choices));
    EXPECT_TRUE(planned.accepted()) << planned.refusal.value_or("")
                                    << (planned.refusals.empty() ? "" : planned.refusals[0]);
    // The logbook files are written first and the aircraft list is changed after. Both have to be
    // done before the next plan, which looks at the log for flights it holds and at the state for
    // free slots.
    EXPECT_TRUE(commitImport(tp.disk, planned).ok());
    addAircraft(planned, state);
    return planned;
  }
  std::vector<FlightRecord> log() { return parseFlightLog(tp.readFile("pllog.dat")); }
  // Parses pl.dat from the disk, so it sees what was committed, not what the plan says. It needs a
  // file that parses, since the profile is read without a check.
  float total(HourColumn column) { return parseProfile(tp.readFile("pl.dat")).profile->hourTotals[column]; }

  suite::testing::TestPlatform tp;
  suite::SuiteState state;
};

TEST_F(LogbookImportTest, AFlightTheFileHoldsKTimesAndTheLogMTimesIsAddedKMinusMTimes) {
  tp.writeFile("pllog.dat",
               flightLogBytes({loggedFlight(
                   "06-01-26", 1, {.sel = 0.5F, .day = 0.5F, .vfr = 0.5F, .pic = 0.5F}, "PATTERN")}));
  // The file holds PATTERN twice and the log once, so 2 - 1 = 1 is added, and TRIP brings the
  // number to 2. Two equal flights on one day are thus not taken for a mistake. The total grows by
  // 0.5 + 1.2 = 1.7.
  const std::string file = kHeader + kPattern + kPattern + kTrip;
  const ImportPlan first = import(file);
  EXPECT_EQ(first.flightsRead, 3);
  EXPECT_EQ(first.added, 2) << "one pattern flight of the two was there";
  EXPECT_EQ(first.skipped, 1);
  ASSERT_EQ(log().size(), 3U);
  EXPECT_EQ(log()[1].remarks, "PATTERN");
  EXPECT_EQ(log()[2].remarks, "TRIP");
  EXPECT_FLOAT_EQ(total(kTotal), 130.5F + 1.7F);
  EXPECT_FLOAT_EQ(total(kNight), 20.0F + 0.2F);

  // The bytes are kept to show that a second import of the same file, though it is committed too,
  // leaves both files exactly as they were.
  const std::string profile = tp.readFile("pl.dat");
  const std::string flights = tp.readFile("pllog.dat");
  const ImportPlan second = import(file);
  EXPECT_EQ(second.added, 0);
  EXPECT_EQ(second.skipped, 3);
  EXPECT_FALSE(second.changesLogbook);
  EXPECT_EQ(tp.readFile("pl.dat"), profile);
  EXPECT_EQ(tp.readFile("pllog.dat"), flights);
}

TEST_F(LogbookImportTest, ReplaceKeepsTheHoursCarriedForward) {
  tp.writeFile("pllog.dat",
               flightLogBytes({loggedFlight(
                   "06-01-26", 1, {.sel = 2.0F, .day = 2.0F, .vfr = 2.0F, .pic = 2.0F}, "WRONG DATE")}));
  ImportChoices replace;
  replace.replace = true;
  // TRIP is the later flight but comes first in the file, so the order found in the log shows that
  // nothing is sorted by date.
  const ImportPlan planned = import(kHeader + kTrip + kPattern, replace);
  EXPECT_EQ(planned.added, 2);
  EXPECT_EQ(planned.oldFlights, 1);
  ASSERT_EQ(log().size(), 2U);
  EXPECT_EQ(log()[0].remarks, "TRIP") << "the file's order";
  // Carried forward 130.5 - 2.0, plus the new log's 1.7.
  EXPECT_FLOAT_EQ(total(kTotal), 130.2F);
  EXPECT_FLOAT_EQ(total(kDual), 5.0F) << "no column changed that the flights leave as they were";
  EXPECT_FLOAT_EQ(total(kNight), 20.2F);
}

TEST_F(LogbookImportTest, NewTailNumbersTakeFreeSlotsAndMoreThanThereAreIsRefused) {
  std::string file = kHeader;
  // Thirty new tail numbers, N2X to N31X, against 29 free slots, as slot 1 is taken: one more than
  // fits.
  for (int k = 2; k <= 31; ++k) file += "2026-06-01,N" + std::to_string(k) + "X,PA28,1.0,1.0,,,\r\n";
  const ImportPlan tooMany = plan(file);
  ASSERT_TRUE(tooMany.refusal);
  EXPECT_EQ(
      *tooMany.refusal,
      "in.csv: 30 aircraft are not in the suite's list and 29 of its 30 slots are free: N2X, N3X, N4X, N5X, "
      "N6X, N7X, N8X, N9X, N10X, N11X, N12X, N13X, N14X, N15X, N16X, N17X, N18X, N19X, N20X, N21X, N22X, "
      "N23X, N24X, N25X, N26X, N27X, N28X, N29X, N30X, N31X; log some of them in an aircraft of the list "
      "with --aircraft TAIL=SLOT");

  ImportChoices merged;
  // Logging N31X in slot 1 leaves 29 new aircraft for slots 2 to 30, so the list is filled to its
  // last slot.
  merged.aircraftSlots = {{"N31X", 1}};
  const ImportPlan fits = import(file, merged);
  ASSERT_EQ(fits.aircraft.size(), 29U);
  EXPECT_EQ(fits.aircraft[0].slot, 2);
  EXPECT_EQ(fits.aircraft[0].name, "N2X PA28");
  EXPECT_EQ(state.aircraftList[30], "N30X PA28");
  // The third character of a flight code is the slot number plus 50.
  EXPECT_EQ(static_cast<int>(log().back().flightCode[2]), 1 + 50) << "N31X logged in slot 1";

  // The import above has filled the state's list, so a single new tail number is now too many.
  const ImportPlan full = plan(kHeader + "2026-06-01,N99Z,,1.0,1.0,,,\r\n");
  EXPECT_EQ(
      full.refusal.value_or(""),
      "in.csv: 1 aircraft are not in the suite's list and 0 of its 30 slots are free: N99Z; log some of "
      "them in an aircraft of the list with --aircraft TAIL=SLOT");
}

TEST_F(LogbookImportTest, TheSuiteLayoutsSlotMustHoldTheAircraftItNames) {
  const std::string header = "Date,Slot,Aircraft,SEL,MEL,OTHER,DAY,NIGHT,VFR,IFR,PIC,DUAL,Remarks\r\n";
  const ImportPlan other = plan(header + "2026-06-01,1,N55PA PA34,1.0,0,0,1.0,0,1.0,0,1.0,0,X\r\n");
  ASSERT_EQ(other.refusals.size(), 1U);
  EXPECT_EQ(other.refusals[0], "in.csv:2: slot 1 holds N4455Q, the row names N55PA");
  // Slot 7 is empty, so the aircraft goes into the slot the row names, not into slot 2, the first
  // free one.
  const ImportPlan empty = plan(header + "2026-06-01,7,N55PA PA34,1.0,0,0,1.0,0,1.0,0,1.0,0,X\r\n");
  ASSERT_TRUE(empty.accepted());
  ASSERT_EQ(empty.aircraft.size(), 1U);
  EXPECT_EQ(empty.aircraft[0].slot, 7);
  EXPECT_EQ(empty.aircraft[0].name, "N55PA PA34");
}

TEST_F(LogbookImportTest, ARefusedFlightOrADamagedLogRefusesTheWholeImport) {
  const ImportPlan refused = plan(kHeader + kTrip + "2026-06-03,N4455Q,,1.0,1.0,0.5,,\r\n");
  EXPECT_FALSE(refused.accepted());
  EXPECT_EQ(refused.refusals,
            std::vector<std::string>{"in.csv:3: PIC 1.0 + dual received 0.5 is above the total 1.0"});
  EXPECT_NE(importSummary(refused, false).find("Nothing was written.\n"), std::string::npos);

  // A five-character flight code makes record 1 damaged. The export leaves such a record out and
  // goes on, but the import refuses to add to the log.
  tp.writeFile("pllog.dat", "SHORT,X,");
  EXPECT_EQ(plan(kHeader + kTrip).refusal.value_or(""),
            "the flight log pllog.dat has damaged records (the first is record 1); the import adds no "
            "flights to it");
}

}  // namespace
}  // namespace logbook::csv
