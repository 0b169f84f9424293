/*
 * Checks that the demo logbook made for a suite date is consistent in itself and shows a mix of
 * current and overdue figures. The profile and the flights are turned into file bytes and parsed
 * again before they are judged, so the tests see what a logbook reading those files would see. The
 * flights are then added up and compared with the profile's totals.
 */
#include "logbook/demo/demo_logbook.h"

#include <gtest/gtest.h>

#include "logbook/model/currency.h"
#include "logbook/model/dates.h"
#include "logbook/model/flight_code.h"

namespace logbook {
namespace {

TEST(DemoLogbook, ShowsEveryColourAroundAnySuiteDate) {
  // Early January makes the look-back windows reach into the previous year; the other dates try a
  // leap day and a 31st, which the 30-day months of the day numbers do not know.
  for (const char* suiteDate : {"12-25-89", "01-05-25", "02-29-24", "07-31-26"}) {
    const std::optional<DemoLogbook> demo = makeDemoLogbook(suiteDate);
    ASSERT_TRUE(demo) << suiteDate;
    const ProfileRead read = parseProfile(profileBytes(demo->profile));
    ASSERT_TRUE(read.profile) << suiteDate;
    const CenturyWindow century = CenturyWindow::around(suiteDate);
    const CurrencyFigures figures = currencyFigures(*read.profile, century, dayNumber(suiteDate, century));
    EXPECT_GE(figures.nightLandings90, 3) << suiteDate;
    EXPECT_FALSE(figures.ifrCurrent) << suiteDate;
    // Some approaches but too few: the demo must show a shortfall, not an empty record.
    EXPECT_GT(figures.approaches6Months, 0) << suiteDate;
    EXPECT_TRUE(figures.biennialDue) << suiteDate;
    EXPECT_FALSE(figures.medicalDue) << suiteDate;
    EXPECT_FALSE(figures.licenseExpired) << suiteDate;
  }
}

TEST(DemoLogbook, FlightsInTheOrderOfTheCalendarAddUpToTheTotals) {
  const std::optional<DemoLogbook> demo = makeDemoLogbook("03-15-25");
  ASSERT_TRUE(demo);
  std::string bytes;
  for (const FlightRecord& flight : demo->flights) bytes += flightRecordBytes(flight);
  const std::vector<FlightRecord> flights = parseFlightLog(bytes);
  ASSERT_GE(flights.size(), 24U);
  // Records are joined without a separator, so an equal count shows that none was merged or lost
  // in parsing.
  ASSERT_EQ(flights.size(), demo->flights.size());
  const CenturyWindow century = CenturyWindow::around("03-15-25");
  // The first flight is from 1997 and the suite date from 2025, so the order below holds only when
  // years are read through the century window.
  EXPECT_EQ(decodeFlightDate(flights.front().flightCode.substr(0, 2)).year, 97);
  int totalTenths = 0;
  int previousDay = dayNumber(century.selectionStart(), century);
  for (const FlightRecord& flight : flights) {
    ASSERT_EQ(flight.flightCode.size(), 15U);
    // The third byte is the aircraft number plus 50, so aircraft 2 is stored as 52, the character
    // 4.
    const int aircraft = static_cast<unsigned char>(flight.flightCode[2]) - 50;
    EXPECT_TRUE(aircraft >= 1 && aircraft <= 4);
    EXPECT_LE(flight.remarks.size(), 40U);
    // A comma ends an item in the log, so one inside the remarks would cut them short.
    EXPECT_EQ(flight.remarks.find_first_of(",\""), std::string::npos);
    const int day = dayNumber(decodeFlightDate(flight.flightCode.substr(0, 2)).text, century);
    EXPECT_GE(day, previousDay);
    EXPECT_LE(day, dayNumber("03-15-25", century));
    previousDay = day;
    // The three two-byte fields at 3, 5 and 7 make up the flight's total time. Adding whole tenths
    // keeps rounding out of the sum.
    for (std::size_t field : {3U, 5U, 7U}) totalTenths += decodeTenths(flight.flightCode.substr(field, 2));
  }
  // The profile starts from 231 hours flown before the listed flights. The tolerance is well under
  // a tenth, so one miscounted tenth fails.
  EXPECT_NEAR(demo->profile.hourTotals[kTotal], 231.0F + static_cast<float>(totalTenths) / 10.0F, 0.01F);
  const auto& totals = demo->profile.hourTotals;
  EXPECT_NEAR(totals[kDay] + totals[kNight], totals[kTotal], 0.01F);
  EXPECT_NEAR(totals[kVfr] + totals[kIfr], totals[kTotal], 0.01F);
  EXPECT_NEAR(totals[kPic] + totals[kDual], totals[kTotal], 0.01F);
}

TEST(DemoLogbook, RefusesATextThatIsNoDate) {
  // Stricter than dayNumber(), which takes a four-digit year: here both digits of month and day
  // and a two-digit year are required.
  for (const char* text : {"", "02-30-25", "13-01-25", "1-5-25", "01-05-2025", "ab-cd-ef"}) {
    EXPECT_FALSE(makeDemoLogbook(text)) << text;
  }
}

}  // namespace
}  // namespace logbook
