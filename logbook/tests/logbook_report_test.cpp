/*
 * Runs the logbook's report function on scripted keys and compares what reached the virtual
 * printer with the expected text. A test stores its flight log and queues its keys before run(2),
 * and reads paper() afterwards. Expected reports are built with Printout, which also adds up the
 * totals, except that the empty report is spelled out line by line and the business test looks for
 * single lines. Loops that run the program repeatedly call forgetEarlierRuns at the start of each
 * round.
 */
#include <gtest/gtest.h>

#include <vector>

#include "logbook/model/report_lines.h"
#include "logbook/tests/sample_logbook.h"
#include "suite/input/key.h"

namespace logbook {
namespace {

using LogbookReport = SampleLogbookTest;

using suite::keys::kDown;
using suite::keys::kEsc;
using suite::keys::kUp;
using testing::loggedFlight;
using testing::printed;
using testing::printedAt;

using testing::kProbeLine;
using testing::Printout;
using testing::sampleHeader;

// Night, IFR and dual hours are not given; the tests expect them as what is left of the flight's
// total. The first flight has 2.1 hours with 2.0 by day, which leaves 0.1 at night, and the second
// has 1.5 hours with 0.0 VFR, which leaves 1.5 IFR. The leading @ of the third route marks a
// business flight.
const std::vector<FlightRecord> kThreeFlights = {
    loggedFlight("06-01-89", 1, {.sel = 2.1F, .day = 2.0F, .vfr = 2.1F, .pic = 2.1F}, "KDEN-KCOS"),
    loggedFlight("06-02-89", 2, {.sel = 1.5F, .day = 1.5F, .vfr = 0.0F, .pic = 1.5F}, "IFR PRACTICE"),
    loggedFlight("06-03-89", 1, {.mel = 1.0F, .day = 1.0F, .vfr = 1.0F, .pic = 1.0F}, "@KDEN-KAPA MEETING"),
};

TEST_F(LogbookReport, NoMatchingFlightPrintsHeaderZeroTotalsAndCertification) {
  // Written out instead of taken from sampleHeader and Printout, so that an error in those helpers
  // cannot hide an error in the layout.
  const std::string expected =
      kProbeLine + printedAt(18, "* AVISCRIBER PROFESSIONAL - PILOT LOGBOOK *") + printed() +
      printedAt(40, "Date: 12-25-89") + printed("Pilot: JOHN Q PILOT") + printed() +
      printedAt(30, "Selection criteria:") + printed() +
      printedAt(20, "Date to start selection.:     01-01-01") +
      printedAt(20, "Date to stop selection..:     12-25-89") +
      printedAt(20, "Aircraft record to print:     ALL") +
      printedAt(20, "Type of flight..........:     ALL") +
      printedAt(20, "Time of day.............:     ALL") +
      printedAt(20, "Conditions..............:     ALL") +
      printedAt(20, "Command.................:     ALL") +
      printedAt(20, "Use.....................:     ALL") + printed() +
      printed("DATE     AIRCRAFT                 ROUTE OF FLIGHT") +
      printed("    SEL    MEL  OTHER    DAY  NIGHT    VFR    IFR    PIC   DUAL  TOTAL") + printed() +
      printed() + printed("TOTALS") + printed() +
      printed("    0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0") + printed() +
      printed("I CERTIFY THAT THE ENTRIES ARE TRUE,") + printed() + printed() +
      printed(std::string(30, '_')) + printed("PILOTS SIGNATURE") + printed("\f");
  // A log that is not there, and one whose flights lie outside the dates.
  for (bool withLog : {false, true}) {
    // The checks below expect one finished report and one beep in either round, so the counts and
    // the paper of the first round must be gone before the second.
    forgetEarlierRuns();
    if (withLog) {
      // The first flight lies one day past the stop date of 12-25-89, which pins that end of the
      // range.
      tp.writeFile("pllog.dat", testing::flightLogBytes({loggedFlight("12-26-89", 1, {.sel = 1.0F}),
                                                         loggedFlight("12-31-00", 1, {.sel = 1.0F})}));
    }
    // The callback is queued between keys, so it sees the print menu after P has opened it and
    // before the next key is read.
    tp.terminal.type("P").then([&] {
      EXPECT_EQ(tp.text(1, 20, 39), "P R I N T   L O G B O O K   R E P O R T");
      EXPECT_EQ(tp.text(11, 22, 32), "All selected entries with totals");
      EXPECT_EQ(tp.text(13, 22, 11), "Totals only");
      EXPECT_EQ(tp.text(25, 28, 23), "MAKE SELECTION      Esc");
    });
    // The x is no choice of the menu and accounts for the one beep expected below; the a shows
    // that lower case is accepted.
    tp.terminal.type("xa");
    run(2);
    EXPECT_EQ(paper(), expected) << withLog;
    EXPECT_EQ(tp.printers.printer(1).reportsEnded, 1);
    EXPECT_EQ(tp.terminal.beeps(), 1);
    EXPECT_EQ(state.logbookFunction(), 2);
  }
}

struct CriterionCase {
  std::vector<suite::Key> keys;  // from the selection screen to the chosen value
  Criterion criterion;
  std::string value;
  std::vector<int> selected;  // indexes into kThreeFlights
};

TEST_F(LogbookReport, EachCriterionSelectsWholeFlights) {
  // The number of downs picks the row of the selection screen, counted from the start date at 0.
  // The typed part begins with C to change that row, followed by the new value.
  const auto keysFor = [](int downs, std::string_view typed) {
    std::vector<suite::Key> keys(static_cast<std::size_t>(downs), kDown);
    for (char c : typed) keys.push_back(suite::Key::character(static_cast<std::uint8_t>(c)));
    return keys;
  };
  // A flight is selected as soon as it has some hours of the wanted kind, and is then printed with
  // all its hours. The first flight, 2.0 by day and 0.1 at night, therefore appears under both
  // NIGHT and DAY. DUAL selects nothing because pic equals the total in all three flights, so that
  // report has only zero totals.
  const CriterionCase cases[] = {
      {keysFor(4, "CN"), kTimeOfDay, "NIGHT", {0}},
      {keysFor(4, "CD"), kTimeOfDay, "DAY", {0, 1, 2}},
      {keysFor(5, "Ci"), kConditions, "IFR", {1}},
      {keysFor(5, "CV"), kConditions, "VFR", {0, 2}},
      {keysFor(6, "CD"), kCommand, "DUAL", {}},
      {keysFor(3, "CM"), kFlightType, "MEL", {2}},
      {keysFor(7, "CB"), kUse, "BUSINESS", {2}},
      {keysFor(7, "CP"), kUse, "PLEASURE", {0, 1}},
      {keysFor(2, "C2\r"), kAircraftName, "N55PA PIPER SENECA", {1}},
      {keysFor(0, "C060289Y"), kStartDate, "06-02-89", {1, 2}},
  };
  for (const CriterionCase& c : cases) {
    forgetEarlierRuns();
    tp.writeFile("pllog.dat", testing::flightLogBytes(kThreeFlights));
    for (suite::Key key : c.keys) tp.terminal.key(key);
    tp.terminal.type("PA");
    run(2);
    // The header lists the criteria, so the expected one starts from the defaults and differs in
    // just the criterion under test.
    PrintSelection selection = testing::defaultSelection();
    selection[c.criterion] = c.value;
    Printout printout(state.aircraftList);
    std::vector<FlightRecord> chosen;
    for (int index : c.selected) chosen.push_back(kThreeFlights[static_cast<std::size_t>(index)]);
    // Built in its own statement because end() prints the totals that flights() adds up, and C++
    // does not fix the order in which the operands of + are evaluated.
    const std::string flights = printout.flights(chosen);
    EXPECT_EQ(paper(), kProbeLine + sampleHeader(selection) + flights + printout.end()) << c.value;
  }
}

TEST_F(LogbookReport, BusinessFlightsPrintTheirAt) {
  tp.writeFile("pllog.dat", testing::flightLogBytes(kThreeFlights));
  // Up from the first row wraps round to the last one, the use of the flight, which the table of
  // criteria reaches with seven downs.
  tp.terminal.key(kUp).type("CBPA");
  run(2);
  EXPECT_NE(paper().find("\r\n06-03-89 N4321K CESSNA 172" + std::string(8, ' ') + "@KDEN-KAPA MEETING\r\n"),
            std::string::npos);
  EXPECT_NE(paper().find("\r\n    0.0    1.0    0.0    1.0    0.0    1.0    0.0    1.0    0.0    1.0\r\n"),
            std::string::npos);
  EXPECT_EQ(paper().find("KDEN-KCOS"), std::string::npos);
}

// On today's suite date the default selection starts at the first day of
// the century window: every flight up to the suite date prints, those of the
// 1990s and of year 00 among them.
TEST_F(LogbookReport, TodaysDefaultSelectionPrintsTheFlightsOfEveryDecade) {
  state.suiteDate = "12-25-26";
  const testing::StoredHours hours{.sel = 1.0F, .day = 1.0F, .vfr = 1.0F, .pic = 1.0F};
  // The years 98, 00 and 26 all have to count as past dates here, although 98 is the larger
  // number. The last flight is one day after the suite date and must stay off the paper.
  const std::vector<FlightRecord> flights = {
      loggedFlight("05-05-98", 1, hours, "KDEN-KCOS"), loggedFlight("09-10-00", 1, hours),
      loggedFlight("06-01-26", 2, hours), loggedFlight("12-26-26", 1, hours)};
  tp.writeFile("pllog.dat", testing::flightLogBytes(flights));
  // Queued ahead of the first key, so it reads the default dates before anything can change them.
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(10, 20, 38), "Date to start selection.:     01-01-37");
    EXPECT_EQ(tp.text(11, 20, 38), "Date to stop selection..:     12-25-26");
  });
  tp.terminal.type("PA");
  run(2);
  const PrintSelection selection = {"01-01-37", "12-25-26", "ALL", "ALL", "ALL", "ALL", "ALL", "ALL"};
  Printout printout(state.aircraftList);
  const std::string printedFlights = printout.flights({flights[0], flights[1], flights[2]});
  EXPECT_EQ(paper(), kProbeLine + firstPageHeader("12-25-26", "JOHN Q PILOT", selection) + printedFlights +
                         printout.end());
}

TEST_F(LogbookReport, PagesCloseAfterFourteenFlightsThenEveryTwentyOne) {
  std::vector<FlightRecord> flights;
  // With 36 flights the pages hold 14, 21 and 1. The 36th is what forces the second page break, as
  // 14 + 21 = 35 flights fill the first two pages exactly.
  for (int flight = 1; flight <= 36; ++flight) {
    flights.push_back(loggedFlight("07-15-89", 1, {.sel = 1.0F, .day = 0.5F, .vfr = 1.0F, .pic = 1.0F},
                                   "F" + std::to_string(flight)));
  }
  for (bool totalsOnly : {false, true}) {
    forgetEarlierRuns();
    tp.writeFile("pllog.dat", testing::flightLogBytes(flights));
    tp.terminal.type(totalsOnly ? "PT" : "PA");
    run(2);
    Printout printout(state.aircraftList);
    const auto part = [&](int from, int to) {
      return printout.flights(std::vector<FlightRecord>(flights.begin() + from, flights.begin() + to));
    };
    std::string expected;
    if (totalsOnly) {
      // The returned text is dropped, but the call is needed: it adds all 36 flights to the
      // totals, 36.0 hours SEL and 18.0 by day, which end() then prints.
      part(0, 36);  // the totals only
      expected = kProbeLine + sampleHeader() + printout.end();
    } else {
      expected =
          kProbeLine + sampleHeader() + part(0, 14) + pageBreak() + part(14, 35) + pageBreak() + part(35, 36);
      // Kept apart from the expression above so that all three parts have been added to the totals
      // before end() prints them.
      expected += printout.end();
    }
    EXPECT_EQ(paper(), expected) << totalsOnly;
  }
}

}  // namespace
}  // namespace logbook
