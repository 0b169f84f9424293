/*
 * Checks that a logbook on disk is read into flights, problems and a summary, or refused as a
 * whole. The fixture puts a sample pl.dat and a suite state with one aircraft on a test disk; each
 * test writes its own pllog.dat and calls read(). Damage to one record costs only that record,
 * while a logbook that cannot be used sets refusal. FlightStream is also fed directly, to compare
 * reading in pieces with reading whole.
 */
#include "logbook/csv/logbook_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "logbook/csv/export_summary.h"
#include "logbook/tests/sample_logbook.h"
#include "testing/doubles/test_platform.h"

namespace logbook::csv {
namespace {

using logbook::testing::flightLogBytes;
using logbook::testing::loggedFlight;

// The leading :: is needed, since inside namespace logbook the plain name testing finds
// logbook::testing, not GoogleTest.
class LogbookExportTest : public ::testing::Test {
 protected:
  LogbookExportTest() {
    state.suiteDate = "12-25-26";
    state.aircraftList[1] = "N4455Q C172";
    tp.writeFile("pl.dat", profileBytes(logbook::testing::sampleProfile()));
  }
  // Reads the disk and the state afresh on each call, so a test can change a file or an option
  // between two calls and see the effect.
  LogbookExport read() { return readLogbookExport(tp.disk, state); }

  suite::testing::TestPlatform tp;
  suite::SuiteState state;
};

// The figures left out are zero, so the other halves of the pairs, NIGHT, IFR and DUAL, come out
// as 0.
const testing::StoredHours kHour{.sel = 1.0F, .day = 1.0F, .vfr = 1.0F, .pic = 1.0F};

TEST_F(LogbookExportTest, DamagedRecordsAreNamedByPositionAndLeftOut) {
  FlightRecord shortCode = loggedFlight("05-05-98", 1, kHour, "SHORT");
  shortCode.flightCode.resize(12);
  FlightRecord noDate = loggedFlight("05-05-98", 1, kHour, "NO DATE");
  // The first character carries part of the year as well as the month. Overwriting it turns
  // 05-05-98 into 00-05-93, which is why the expected message names the year 93.
  noDate.flightCode[0] = 13 * 2;  // month 0
  // Five records, the last of them a bare flight code without the comma and remark that complete
  // it. Damaged records keep their place in the count, so the problems speak of records 2, 3 and 5
  // though only two flights come out.
  const std::string log = flightLogBytes({loggedFlight("05-05-98", 1, kHour, "ONE"), shortCode, noDate,
                                          loggedFlight("09-10-00", 1, kHour, "FOUR")}) +
                          loggedFlight("01-01-26", 1, kHour).flightCode;
  tp.writeFile("pllog.dat", log);
  const LogbookExport exported = read();
  ASSERT_FALSE(exported.refusal);
  ASSERT_EQ(exported.flights.size(), 2U);
  EXPECT_EQ(exported.flights[0].remarks, "ONE");
  EXPECT_EQ(exported.flights[1].date, "2000-09-10");
  EXPECT_EQ(exported.problems,
            (std::vector<std::string>{
                "pllog.dat: record 2 is damaged (its flight code is 12 characters, not 15); it was left out",
                "pllog.dat: record 3 is damaged (its date 00-05-93 is no calendar date); it was left out",
                "pllog.dat: the last record (record 5) is cut off; it was left out"}));
}

// The log read in pieces of any size, split inside a code, a remark or
// between the two, gives the flights and problems of the log read whole.
TEST_F(LogbookExportTest, ALogReadInPiecesGivesWhatItGivesReadWhole) {
  FlightRecord shortCode = loggedFlight("05-05-98", 1, kHour, "SHORT");
  shortCode.flightCode.resize(12);
  const std::string whole =
      flightLogBytes({loggedFlight("05-05-98", 1, kHour, "ONE"), shortCode,
                      loggedFlight("09-10-00", 1, kHour, " TWO "), loggedFlight("01-01-26", 1, kHour, "")}) +
      loggedFlight("02-02-26", 1, kHour, "NO FINAL COMMA").flightCode + ",NO FINAL COMMA";
  // The first log ends in a remark without its closing comma, which still counts as a whole
  // record. In the second the added comma closes that remark and X begins a sixth record that is
  // never completed, so the flights stay four.
  for (const std::string& log : {whole, whole + ",X"}) {
    tp.writeFile("pllog.dat", log);
    const LogbookExport expected = read();
    ASSERT_EQ(expected.flights.size(), 4U);
    // Going through every length from one byte to the whole log puts a split at each position at
    // least once.
    for (std::size_t piece = 1; piece <= log.size(); ++piece) {
      SCOPED_TRACE("pieces of " + std::to_string(piece));
      std::vector<std::string> remarks;
      // A stream keeps the unfinished record between calls of read, so each piece length needs a
      // new one.
      FlightStream flights(state, "pllog.dat",
                           [&](const ExportedFlight& flight) { remarks.push_back(flight.remarks); });
      for (std::size_t at = 0; at < log.size(); at += piece)
        flights.read(std::string_view(log).substr(at, piece));
      // Only the end of the input tells whether a last record without a closing comma is complete
      // or cut off, so flights and problems are final after this call.
      flights.end();
      ASSERT_EQ(remarks.size(), expected.flights.size());
      for (std::size_t k = 0; k < remarks.size(); ++k) EXPECT_EQ(remarks[k], expected.flights[k].remarks);
      EXPECT_EQ(flights.problems(), expected.problems);
    }
  }
}

TEST_F(LogbookExportTest, TheSummaryGivesTheHoursCarriedForward) {
  // The first flight names no VFR and the second no PIC, so 2.5 hours fall to IFR and 1.0 to DUAL.
  // Carried forward is the total of pl.dat less the sum: SEL 120.5 - 2.5 = 118.0.
  tp.writeFile("pllog.dat",
               flightLogBytes({loggedFlight("05-05-98", 1, {.sel = 2.5F, .day = 2.0F, .pic = 2.5F}),
                               loggedFlight("06-01-26", 1, {.mel = 1.0F, .day = 1.0F, .vfr = 1.0F})}));
  const LogbookExport exported = read();
  EXPECT_TRUE(exported.problems.empty());
  // sampleProfile: 120.5, 10, 0, 110.5, 20, 100.5, 30, 125.5, 5, 130.5.
  EXPECT_EQ(exportSummary(exported),
            "2 flight(s) written.\n"
            "                            SEL    MEL  OTHER    DAY  NIGHT    VFR    IFR    PIC   DUAL  TOTAL\n"
            "Sums of the flights         2.5    1.0    0.0    3.0    0.5    1.0    2.5    2.5    1.0    3.5\n"
            "Totals of pl.dat          120.5   10.0    0.0  110.5   20.0  100.5   30.0  125.5    5.0  130.5\n"
            "Carried forward           118.0    9.0    0.0  107.5   19.5   99.5   27.5  123.0    4.0  127.0\n"
            "The hours carried forward were logged before the first flight of the log:\n"
            "enter them as the starting totals of the new logbook.\n");
}

// The steps build on each other, and each undoes the fault before it where that would hide the
// next one. A rfind that gives 0 means the message begins with the text; the rest of it depends on
// the cause. With no refusal the empty string fails the check.
TEST_F(LogbookExportTest, ALogbookThatCannotBeReadIsRefused) {
  EXPECT_FALSE(read().refusal) << "a missing log holds no flights";
  EXPECT_TRUE(read().flights.empty());

  tp.writeFile("pl.dat", "not a logbook");
  EXPECT_EQ(read().refusal.value_or("").rfind("the logbook file pl.dat cannot be used: ", 0), 0U);
  std::filesystem::remove(tp.dir() / "pl.dat");
  EXPECT_EQ(read().refusal, "there is no logbook file pl.dat");
  tp.writeFile("pl.dat", profileBytes(LogbookProfile{}));
  // A directory under the log's name exists but cannot be read as a file, unlike a missing log,
  // which counts as empty.
  std::filesystem::create_directory(tp.dir() / "pllog.dat");
  EXPECT_EQ(read().refusal.value_or("").rfind("the flight log pllog.dat cannot be read: ", 0), 0U);
  std::filesystem::remove(tp.dir() / "pllog.dat");
  tp.writeFile("plintent.dat", "x");
  EXPECT_EQ(
      read().refusal,
      "a change of the logbook was cut off (plintent.dat is there); start the logbook once to finish it");
  // plintent.dat is still there, so this also shows that the storage option is judged before the
  // files.
  state.setOption(suite::SuiteState::kStorageOptionIndex, 2);
  EXPECT_EQ(read().refusal, "the storage option 2 of the suite state keeps no logbook files");
}

TEST_F(LogbookExportTest, StorageOptionOneReadsTheFixedDataPath) {
  const std::filesystem::path drive = tp.addDrive('D');
  std::filesystem::create_directory(drive / "AVPRO");
  // Moves the profile away from the default place, so a read that ignored the option would find no
  // logbook there. The upper-case name shows that the file is found whatever its case.
  std::filesystem::rename(tp.dir() / "pl.dat", drive / "AVPRO" / "PL.DAT");
  tp.writeFile(drive / "AVPRO" / "pllog.dat", flightLogBytes({loggedFlight("05-05-98", 1, kHour, "FIXED")}));
  state.setOption(suite::SuiteState::kStorageOptionIndex, 1);
  const LogbookExport exported = read();
  // The message is evaluated only when the check fails, and then refusal holds a value.
  ASSERT_FALSE(exported.refusal) << *exported.refusal;
  ASSERT_EQ(exported.flights.size(), 1U);
  EXPECT_EQ(exported.flights[0].remarks, "FIXED");
  EXPECT_EQ(exported.flights[0].aircraft.tailNumber, "N4455Q");
}

}  // namespace
}  // namespace logbook::csv
