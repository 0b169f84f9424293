/*
 * Checks the rules behind the printed report without starting the program: decoding a flight
 * record, choosing flights by the selection criteria, laying out the lines and keeping the
 * currency entries. Most tests pack a record with loggedFlight and decode it with
 * decodeReportFlight, then pass the result to selectsFlight or flightLines. Dates have two-digit
 * years, so a selection is first turned into limits with a century window taken from the suite
 * date.
 */
#include <gtest/gtest.h>

#include <string>

#include "logbook/model/currency_entries.h"
#include "logbook/model/report_lines.h"
#include "logbook/model/report_selection.h"
#include "logbook/tests/sample_logbook.h"

namespace logbook {
namespace {

using testing::loggedFlight;
using testing::printed;
using testing::printedAt;

const CenturyWindow kCentury1989 = CenturyWindow::around("12-25-89");

// Lets every criterion but the dates pass, so a test that changes one entry sees the effect of
// that entry alone.
PrintSelection allFlights() { return {"01-01-01", "12-25-89", "ALL", "ALL", "ALL", "ALL", "ALL", "ALL"}; }

TEST(ReportFlight, DecodesTheStoredFiguresAndDerivesTheRest) {
  const ReportFlight flight = decodeReportFlight(
      loggedFlight("10-10-89", 3, {.mel = 1.2F, .day = 1.2F, .vfr = 0.7F, .pic = 1.2F}, "@X"));
  EXPECT_EQ(flight.date.text, "10-10-89");
  EXPECT_EQ(flight.date.year, 89);
  EXPECT_EQ(flight.aircraftNumber, 3);
  // The columns are SEL, MEL, OTHER, DAY, NIGHT, VFR, IFR, PIC, DUAL and TOTAL, in tenths. The
  // total is SEL + MEL + OTHER = 12; NIGHT, IFR and DUAL are what DAY, VFR and PIC leave of it: 12
  // - 12 = 0, 12 - 7 = 5 and 12 - 12 = 0.
  EXPECT_EQ(flight.tenths, (std::array<int, kHourColumns>{0, 12, 0, 12, 0, 7, 5, 12, 0, 12}));
  EXPECT_EQ(flight.remarks, "@X");
}

TEST(ReportFlight, ShortOrForeignRecordsDecodeWithoutFault) {
  const ReportFlight shortCode = decodeReportFlight({"ab", ""});
  EXPECT_EQ(shortCode.tenths, (std::array<int, kHourColumns>{}));
  // With no aircraft byte to read, the number comes out as 0 - 50, so the name lookup has to cope
  // with negative numbers.
  EXPECT_EQ(decodeReportFlight({"", ""}).aircraftNumber, -50);

  std::array<std::string, 31> aircraft;
  aircraft[1] = "CESSNA 152";
  aircraft[30] = "PIPER CUB";
  EXPECT_EQ(aircraftNameOf(1, aircraft), "CESSNA 152");
  EXPECT_EQ(aircraftNameOf(30, aircraft), "PIPER CUB");
  // The table has 31 slots, 0 to 30, so 31 is the first index past its end and must give an empty
  // name rather than a read outside the array.
  EXPECT_EQ(aircraftNameOf(31, aircraft), "");
  EXPECT_EQ(aircraftNameOf(0, aircraft), "");
  EXPECT_EQ(aircraftNameOf(-50, aircraft), "");
}

struct SelectionCase {
  Criterion criterion;
  std::string value;
  testing::StoredHours hours;
  std::string remarks;
  bool selected;
};

TEST(ReportSelection, EachCriterionTestsItsColumn) {
  // A flight can count on both sides of a criterion: 2.1 hours with 2.0 by day leaves 0.1 at
  // night, so this one passes DAY and NIGHT alike.
  const testing::StoredHours selWithNight{.sel = 2.1F, .day = 2.0F, .vfr = 2.1F, .pic = 2.1F};
  const testing::StoredHours ifrFlight{.sel = 1.5F, .day = 1.5F, .vfr = 0.0F, .pic = 1.5F};
  // With no day and no PIC time, the whole hour is night and dual, which is why DAY and PIC refuse
  // this flight and DUAL takes it.
  const testing::StoredHours other{.other = 1.0F, .day = 0.0F, .vfr = 1.0F, .pic = 0.0F};
  const SelectionCase cases[] = {
      {kTimeOfDay, "NIGHT", selWithNight, "", true},
      {kTimeOfDay, "DAY", selWithNight, "", true},
      {kTimeOfDay, "DAY", other, "", false},
      {kTimeOfDay, "NIGHT", ifrFlight, "", false},
      {kConditions, "IFR", ifrFlight, "", true},
      {kConditions, "VFR", ifrFlight, "", false},
      {kConditions, "VFR", selWithNight, "", true},
      {kConditions, "IFR", selWithNight, "", false},
      {kCommand, "DUAL", ifrFlight, "", false},
      {kCommand, "PIC", ifrFlight, "", true},
      {kCommand, "DUAL", other, "", true},
      {kCommand, "PIC", other, "", false},
      {kFlightType, "SEL", ifrFlight, "", true},
      {kFlightType, "MEL", ifrFlight, "", false},
      {kFlightType, "OTHER", other, "", true},
      {kFlightType, "SEL", other, "", false},
      {kUse, "BUSINESS", other, "@KDEN-KCOS", true},
      {kUse, "BUSINESS", other, "KDEN @", false},
      {kUse, "PLEASURE", other, "@KDEN-KCOS", false},
      {kUse, "PLEASURE", other, "", true},
      {kUse, "ALL", other, "@", true},
  };
  // An @ marks business use only as the first character of the remarks: "KDEN @" is not business.
  // A flight without it, even one with empty remarks, counts as pleasure.
  for (const SelectionCase& c : cases) {
    PrintSelection selection = allFlights();
    selection[c.criterion] = c.value;
    const ReportFlight flight = decodeReportFlight(loggedFlight("06-15-89", 1, c.hours, c.remarks));
    EXPECT_EQ(selectsFlight(selection, dateLimits(selection, kCentury1989), flight, "CESSNA 152"), c.selected)
        << c.value << " with remarks '" << c.remarks << "'";
  }
}

TEST(ReportSelection, DatesCountByDayNumberBothEndsIncluded) {
  const testing::StoredHours hours{.sel = 1.0F, .day = 1.0F, .vfr = 1.0F, .pic = 1.0F};
  const auto selects = [&](std::string start, std::string stop, std::string date) {
    PrintSelection selection = allFlights();
    selection[kStartDate] = start;
    selection[kStopDate] = stop;
    return selectsFlight(selection, dateLimits(selection, kCentury1989),
                         decodeReportFlight(loggedFlight(date, 1, hours)), "X");
  };
  // A flight on January 31 passes a start of February 1, because the limits compare day numbers
  // and not calendar order. Whoever replaces the day number with a true date comparison changes
  // which flights print.
  EXPECT_TRUE(selects("02-01-89", "12-25-89", "01-31-89"));
  EXPECT_TRUE(selects("01-01-01", "12-25-89", "12-25-89"));
  EXPECT_FALSE(selects("01-01-01", "12-25-89", "12-26-89"));
  EXPECT_FALSE(selects("01-01-01", "12-25-89", "12-31-00"));
  // A stop date before the start selects nothing; the two are not swapped.
  EXPECT_FALSE(selects("12-25-89", "01-01-89", "06-01-89"));
}

// With today's suite date the default selection runs from the first day of
// the century window, so the flights of the 1990s and of year 00 print.
TEST(ReportSelection, ASuiteDateAfter2000ReadsYearsInItsWindow) {
  const CenturyWindow century = CenturyWindow::around("12-25-26");
  PrintSelection selection = allFlights();
  selection[kStartDate] = century.selectionStart();
  selection[kStopDate] = "12-25-26";
  const DateLimits limits = dateLimits(selection, century);
  const testing::StoredHours hours{.sel = 1.0F, .day = 1.0F, .vfr = 1.0F, .pic = 1.0F};
  const auto selects = [&](const char* date) {
    return selectsFlight(selection, limits, decodeReportFlight(loggedFlight(date, 1, hours)), "X");
  };
  // The window opens on January 1 of year 37, so years 37 to 99 come before 00 to 36. That puts 98
  // and 00 between the start and the stop in year 26.
  EXPECT_EQ(selection[kStartDate], "01-01-37");
  for (const char* date : {"01-01-37", "05-05-98", "09-10-00", "12-25-26"})
    EXPECT_TRUE(selects(date)) << date;
  // Years 30 and 36 belong to the later end of the window and so lie after the stop date, not
  // before the start.
  for (const char* date : {"12-31-36", "12-26-26", "01-01-30"}) EXPECT_FALSE(selects(date)) << date;
  // In this window year 01 follows 98, so the start date that takes in everything under the 1989
  // suite date now shuts out the flight of 98.
  selection[kStartDate] = "01-01-01";
  EXPECT_FALSE(selectsFlight(selection, dateLimits(selection, century),
                             decodeReportFlight(loggedFlight("05-05-98", 1, hours)), "X"));
}

TEST(ReportSelection, AircraftNamesMatchExactly) {
  PrintSelection selection = allFlights();
  selection[kAircraftName] = "CESSNA 152";
  const ReportFlight flight = decodeReportFlight(loggedFlight("06-15-89", 1, {.sel = 1.0F, .day = 1.0F}));
  EXPECT_TRUE(selectsFlight(selection, dateLimits(selection, kCentury1989), flight, "CESSNA 152"));
  // A trailing blank is enough to miss, and a flight whose aircraft has no name matches no named
  // selection.
  EXPECT_FALSE(selectsFlight(selection, dateLimits(selection, kCentury1989), flight, "CESSNA 152 "));
  EXPECT_FALSE(selectsFlight(selection, dateLimits(selection, kCentury1989), flight, ""));
}

TEST(ReportLines, FirstPageHeaderHoldsTheCriteriaInFull) {
  PrintSelection selection = allFlights();
  selection[kAircraftName] = "BEECHCRAFT BONANZA A36 N1234X";
  selection[kUse] = "BUSINESS";
  // The aircraft name appears here with all its 29 characters, unlike in the flight lines, where
  // it is cut. Values start in column 50: the label starts in column 20 and takes 25 characters,
  // then come five blanks.
  const std::string expected =
      printedAt(18, "* AVISCRIBER PROFESSIONAL - PILOT LOGBOOK *") + printed() +
      printedAt(40, "Date: 12-25-89") + printed("Pilot: JOHN Q PILOT") + printed() +
      printedAt(30, "Selection criteria:") + printed() +
      printedAt(20, "Date to start selection.:     01-01-01") +
      printedAt(20, "Date to stop selection..:     12-25-89") +
      printedAt(20, "Aircraft record to print:     BEECHCRAFT BONANZA A36 N1234X") +
      printedAt(20, "Type of flight..........:     ALL") +
      printedAt(20, "Time of day.............:     ALL") +
      printedAt(20, "Conditions..............:     ALL") +
      printedAt(20, "Command.................:     ALL") +
      printedAt(20, "Use.....................:     BUSINESS") + printed() +
      printed("DATE     AIRCRAFT                 ROUTE OF FLIGHT") +
      printed("    SEL    MEL  OTHER    DAY  NIGHT    VFR    IFR    PIC   DUAL  TOTAL") + printed();
  EXPECT_EQ(firstPageHeader("12-25-89", "JOHN Q PILOT", selection), expected);
}

TEST(ReportLines, FlightLinesCutTheNameAndRemarks) {
  const ReportFlight flight =
      decodeReportFlight(loggedFlight("09-10-00", 1, {.sel = 2.1F, .day = 2.0F, .vfr = 2.1F, .pic = 0.0F},
                                      "@" + std::string(39, 'R') + "XYZ"));
  // The name is cut to 20 characters and the remarks to 40, counting the @. Remarks start in
  // column 35: 8 for the date, a blank, 20 for the name and five blanks.
  EXPECT_EQ(flightLines(flight, "BEECHCRAFT BONANZA A36 N1234X"),
            printed("09-10-00 BEECHCRAFT BONANZA A     @" + std::string(39, 'R')) +
                printed("    2.1    0.0    0.0    2.0    0.1    2.1    0.0    0.0    2.1    2.1"));
  const ReportFlight plain = decodeReportFlight(loggedFlight("01-02-89", 2, {.mel = 0.5F, .day = 0.5F}));
  // An empty name is still padded, so the line keeps 26 blanks after the date even when no remarks
  // follow.
  EXPECT_EQ(flightLines(plain, ""),
            printed("01-02-89" + std::string(26, ' ')) +
                printed("    0.0    0.5    0.0    0.5    0.0    0.0    0.5    0.0    0.5    0.5"));
}

TEST(ReportLines, PageBreakAndEndCloseWithTheCertification) {
  const std::string certification = printed() + printed("I CERTIFY THAT THE ENTRIES ARE TRUE,") + printed() +
                                    printed() + printed(std::string(30, '_')) + printed("PILOTS SIGNATURE") +
                                    printed("\f");
  // A page break signs off the old page and repeats the column headings for the next one. The
  // report's end prints the totals before the same certification and has no headings after it.
  EXPECT_EQ(pageBreak(),
            certification + printed() + printed("DATE     AIRCRAFT                 ROUTE OF FLIGHT") +
                printed("    SEL    MEL  OTHER    DAY  NIGHT    VFR    IFR    PIC   DUAL  TOTAL") +
                printed());
  EXPECT_EQ(reportEnd({}),
            printed() + printed("TOTALS") + printed() +
                printed("    0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0") +
                certification);
  std::array<int, kHourColumns> large{};
  large[kSel] = 1234567;
  large[kNight] = -5;
  // Offset 12 skips the blank line (2 bytes), TOTALS with its line end (8) and another blank line
  // (2). A figure has seven places; 123456.7 needs eight, so it is printed whole behind a % and
  // pushes the later columns right.
  EXPECT_EQ(reportEnd(large).substr(12, 23), "%123456.7    0.0    0.0");
  EXPECT_NE(reportEnd(large).find("   -0.5"), std::string::npos);
}

TEST(CurrencyEntries, NewEntriesGoNewestAndPushTheOldestOut) {
  LogbookProfile profile;
  profile.currencyDates = {"01-01-89", "02-01-89", "03-01-89", "04-01-89", "05-01-89", "06-01-89"};
  profile.currencyValues = {1, 2, 3, 1001, 2002, 3003};
  // Each list has three slots, night landings in 0 to 2 and IFR operations in 3 to 5. The new
  // entry goes last in its list, even with a date older than the others; the first one drops out
  // and the other list stays as it was.
  addCurrencyEntry(profile, CurrencyList::nightLandings, "01-15-88", 0);
  EXPECT_EQ(profile.currencyDates, (std::array<std::string, 6>{"02-01-89", "03-01-89", "01-15-88", "04-01-89",
                                                               "05-01-89", "06-01-89"}));
  EXPECT_EQ(profile.currencyValues, (std::array<float, 6>{2, 3, 0, 1001, 2002, 3003}));
  addCurrencyEntry(profile, CurrencyList::ifrOperations, "07-01-89", packIfrEntry(2, 1.5F));
  EXPECT_EQ(profile.currencyDates[3], "05-01-89");
  // An IFR entry packs two figures into one float: 2 * 1000 + 1.5 = 2001.5.
  EXPECT_EQ(profile.currencyValues[5], 2001.5F);

  profile.pilotProfile[0] = "JOHN Q PILOT";
  profile.hourTotals.fill(3.5F);
  // Clearing wipes the hour totals and both currency lists but must leave the pilot's own details.
  clearLoggedData(profile);
  EXPECT_EQ(profile.hourTotals, (std::array<float, kHourColumns>{}));
  EXPECT_EQ(profile.currencyDates, (std::array<std::string, 6>{}));
  EXPECT_EQ(profile.currencyValues, (std::array<float, 6>{}));
  EXPECT_EQ(profile.pilotProfile[0], "JOHN Q PILOT");
}

}  // namespace
}  // namespace logbook
