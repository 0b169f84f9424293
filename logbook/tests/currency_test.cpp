/*
 * Checks the currency figures worked out from a profile's dates and packed IFR values, with no
 * screen or file involved. Most tests start from currentProfile(), whose oldest dates lie on the
 * last day that still counts, and then move dates or values to see which figures change. A
 * CenturyWindow and a day number for today go into each calculation, and both must come from the
 * same suite date.
 */
#include "logbook/model/currency.h"

#include <gtest/gtest.h>

#include "logbook/model/dates.h"

namespace logbook {
namespace {

const CenturyWindow kCentury = CenturyWindow::around("12-25-89");
// 30 x 12 - 30 + 25 + 365 x 89 = 32840. This uses kCentury, so it has to stay defined after it.
const int kToday = dayNumber("12-25-89", kCentury);  // 32840

// Slots 0 to 2 hold night landings and slots 3 to 5 IFR entries, each value belonging to the date
// at the same index. Moving a date here shifts the edge cases that the tests below rely on.
LogbookProfile currentProfile() {
  LogbookProfile profile;
  profile.pilotProfile[kBiennialDate] = "12-25-87";  // 730 back
  profile.pilotProfile[kMedicalDate] = "12-25-87";
  profile.pilotProfile[kExpirationDate] = "12-25-89";  // the suite date
  profile.currencyDates = {"09-25-89", "10-01-89", "12-20-89", "06-24-89", "09-01-89", "12-01-89"};
  profile.currencyValues = {2, 0, 1, 2001.5F, 2002, 2003};
  return profile;
}

TEST(Currency, FiguresInsideTheWindowsCount) {
  const CurrencyFigures figures = currencyFigures(currentProfile(), kCentury, kToday);
  // 2 + 0 + 1 landings; without the entry on the edge it would be 1.
  EXPECT_FLOAT_EQ(figures.nightLandings90, 3);    // 2 landings 90 units back still count
  EXPECT_FLOAT_EQ(figures.approaches6Months, 6);  // 06-24-89 is 181 units back
  // The hours packed in 2001.5, 2002 and 2003: 1.5 + 2 + 3.
  EXPECT_FLOAT_EQ(figures.ifrHours6Months, 6.5F);
  EXPECT_TRUE(figures.ifrCurrent);
  EXPECT_FALSE(figures.biennialDue);
  EXPECT_FALSE(figures.medicalDue);
  EXPECT_FALSE(figures.licenseExpired);
  EXPECT_FLOAT_EQ(figures.ifrEntryHours[0], 1.5F);
}

TEST(Currency, FiguresOneUnitFurtherBackAreDue) {
  LogbookProfile profile = currentProfile();
  profile.currencyDates[0] = "09-24-89";             // 91 back
  profile.currencyDates[3] = "06-23-89";             // 182 back
  profile.pilotProfile[kBiennialDate] = "12-24-87";  // 731 back
  profile.pilotProfile[kExpirationDate] = "12-24-89";
  const CurrencyFigures figures = currencyFigures(profile, kCentury, kToday);
  EXPECT_FLOAT_EQ(figures.nightLandings90, 1);
  // The entry of 06-23-89 falls out with its 2 approaches, leaving 2 + 2, too few to be current.
  EXPECT_FLOAT_EQ(figures.approaches6Months, 4);
  EXPECT_FALSE(figures.ifrCurrent);
  EXPECT_TRUE(figures.biennialDue);
  // The medical date was not moved and is still 730 units back.
  EXPECT_FALSE(figures.medicalDue);
  // The license is still good on the expiration date itself and expired one day later.
  EXPECT_TRUE(figures.licenseExpired);
  EXPECT_FLOAT_EQ(figures.ifrEntryHours[0], 1.5F);  // shown although outside the window
}

TEST(Currency, IfrEntriesPackApproachesAndHours) {
  EXPECT_FLOAT_EQ(ifrApproaches(3010), 3);
  EXPECT_FLOAT_EQ(ifrHours(3010), 10);
  EXPECT_FLOAT_EQ(ifrApproaches(3002.5F), 3);
  EXPECT_FLOAT_EQ(ifrHours(3002.5F), 2.5F);
  LogbookProfile profile = currentProfile();
  // 5000 is five approaches with no hours and 20 is twenty hours with no approach. All dates are
  // inside the window, so this shows that hours do not make up for a missing sixth approach.
  profile.currencyValues = {0, 0, 0, 5000, 0, 20};  // five approaches and twenty hours
  EXPECT_FALSE(currencyFigures(profile, kCentury, kToday).ifrCurrent);
}

// A suite date after 2000 reads the dates of the 1990s as before it.
TEST(Currency, DatesOfThe1990sAreInThePastOfToday) {
  const CenturyWindow century = CenturyWindow::around("12-25-26");
  const int today = dayNumber("12-25-26", century);
  LogbookProfile profile = currentProfile();
  // 710 units back: 355 - 10 within the year, plus 365.
  profile.pilotProfile[kBiennialDate] = "01-10-25";
  profile.pilotProfile[kMedicalDate] = "06-01-98";
  profile.pilotProfile[kExpirationDate] = "03-01-99";
  // Compared by their two digits alone, these would lie after year 26 and count as recent; the
  // window reads them as 1999, so the landings and approaches drop to 0.
  profile.currencyDates = {"11-01-99", "12-01-99", "12-20-99", "06-24-99", "09-01-99", "12-01-99"};
  CurrencyFigures figures = currencyFigures(profile, century, today);
  EXPECT_FALSE(figures.biennialDue);
  EXPECT_TRUE(figures.medicalDue);
  EXPECT_TRUE(figures.licenseExpired);
  EXPECT_FLOAT_EQ(figures.nightLandings90, 0);
  EXPECT_FLOAT_EQ(figures.approaches6Months, 0);

  profile.pilotProfile[kExpirationDate] = "03-01-30";  // ahead, within ten years
  // The oldest IFR date, 07-01-26, is 174 units back, so all three entries count again and give 6
  // approaches.
  profile.currencyDates = {"11-01-26", "12-01-26", "12-20-26", "07-01-26", "09-01-26", "12-01-26"};
  figures = currencyFigures(profile, century, today);
  EXPECT_FALSE(figures.licenseExpired);
  EXPECT_FLOAT_EQ(figures.nightLandings90, 3);
  EXPECT_TRUE(figures.ifrCurrent);
}

TEST(Currency, EmptySlotsAndDatesCountAsNothingAndDue) {
  // An empty date has day number -30, far before today, so a missing date reads as long overdue
  // and not as unknown.
  const CurrencyFigures figures = currencyFigures(LogbookProfile{}, kCentury, kToday);
  EXPECT_FLOAT_EQ(figures.nightLandings90, 0);
  EXPECT_FLOAT_EQ(figures.approaches6Months, 0);
  EXPECT_TRUE(figures.biennialDue);
  EXPECT_TRUE(figures.medicalDue);
  EXPECT_TRUE(figures.licenseExpired);
}

}  // namespace
}  // namespace logbook
