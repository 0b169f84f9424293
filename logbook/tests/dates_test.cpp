#include "logbook/model/dates.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

namespace logbook {
namespace {

// With a suite date of 1980 to 1999 every year is 19YY and the day numbers
// are the logbook's own: 30 x month - 30 + day + 365 x YY.
TEST(DayNumber, FollowsThirtyDayMonthsAndTwoDigitYears) {
  struct Case {
    const char* date;
    int number;
  };
  const Case cases[] = {
      {"01-01-01", 366},   {"12-31-89", 32846},        {"01-31-89", 32516}, {"02-01-89", 32516},
      {"12-25-89", 32840}, {"12-25-1989", 32840},      {"", -30},           {"12-31-00", 361},
      {"12-31-99", 36496}, {"99999999999999", INT_MAX}};
  for (const char* suiteDate : {"12-25-89", "01-01-80", "06-15-95", "12-31-99"}) {
    const CenturyWindow century = CenturyWindow::around(suiteDate);
    EXPECT_EQ(century.firstYear(), 1900) << suiteDate;
    EXPECT_EQ(century.selectionStart(), "01-01-01") << suiteDate;
    for (const Case& c : cases)
      EXPECT_EQ(dayNumber(c.date, century), c.number) << c.date << " on " << suiteDate;
  }
  EXPECT_LT(dayNumber("12-31-00", CenturyWindow()), dayNumber("01-01-01", CenturyWindow()));
}

// A suite date of 2000 to 2079 reads a year in the window from 89 years
// before it to 10 years after it, in 30-day months and 365-day years.
TEST(CenturyWindow, ASuiteDateAfter2000OrdersTheYearsAsTheCalendar) {
  struct Case {
    const char* suiteDate;
    int firstYear;
    const char* selectionStart;
  };
  for (const Case& c : {Case{"12-25-26", 1937, "01-01-37"}, Case{"01-01-00", 1911, "01-01-11"},
                        Case{"12-31-79", 1990, "01-01-90"}, Case{"ab-cd-ef", 1911, "01-01-11"}}) {
    const CenturyWindow century = CenturyWindow::around(c.suiteDate);
    EXPECT_EQ(century.firstYear(), c.firstYear) << c.suiteDate;
    EXPECT_EQ(century.selectionStart(), c.selectionStart) << c.suiteDate;
    EXPECT_EQ(century.fullYear(c.firstYear % 100), c.firstYear) << c.suiteDate;
    EXPECT_EQ(century.fullYear((c.firstYear + 99) % 100), c.firstYear + 99) << c.suiteDate;
  }
  const CenturyWindow century = CenturyWindow::around("12-25-26");
  EXPECT_EQ(century.fullYear(98), 1998);
  EXPECT_EQ(century.fullYear(0), 2000);
  EXPECT_EQ(century.fullYear(36), 2036);
  EXPECT_EQ(century.fullYear(105), 2005);  // no year the digits spell: taken as they stand
  EXPECT_EQ(dayNumber("01-01-00", century), 365 * 100 + 1);
  const char* calendarOrder[] = {"01-01-37", "12-31-89", "05-05-98", "12-31-99", "01-01-00",
                                 "09-10-00", "01-01-01", "12-25-26", "12-31-36"};
  for (std::size_t i = 1; i < std::size(calendarOrder); ++i) {
    EXPECT_LT(dayNumber(calendarOrder[i - 1], century), dayNumber(calendarOrder[i], century))
        << calendarOrder[i];
  }
  EXPECT_EQ(dayNumber("12-25-26", century) - dayNumber("12-25-25", century), 365);
}

TEST(TwoDigits, KeepsTheLastTwoDigits) {
  EXPECT_EQ(twoDigits(0), "00");
  EXPECT_EQ(twoDigits(7), "07");
  EXPECT_EQ(twoDigits(12), "12");
  EXPECT_EQ(twoDigits(103), "03");
}

// The digits of a whole date typed in order: true when every one is accepted.
bool accepted(const char* digits) {
  std::array<int, kDateDigits> typed{};
  for (int position = 0; position < kDateDigits; ++position) {
    typed[static_cast<std::size_t>(position)] = digits[position] - '0';
    if (!acceptableDateDigit(position, typed[static_cast<std::size_t>(position)], typed)) return false;
  }
  return true;
}

TEST(DateDigits, RefuseImpossibleMonthsAndDays) {
  const char* good[] = {"010100", "123189", "022900", "022899", "043089", "063001", "013199", "103189"};
  const char* bad[] = {"130189", "000189", "020089", "023089", "023189", "043189",
                       "063189", "093189", "113189", "014089", "003189", "120089"};
  for (const char* date : good) EXPECT_TRUE(accepted(date)) << date;
  for (const char* date : bad) EXPECT_FALSE(accepted(date)) << date;
}

TEST(DateDigits, NeverAcceptAKeyThatIsNotADigit) {
  const std::array<int, kDateDigits> typed{};
  for (int position = 0; position < kDateDigits; ++position) {
    EXPECT_FALSE(acceptableDateDigit(position, -40, typed));  // Backspace
    EXPECT_FALSE(acceptableDateDigit(position, 10, typed));
  }
}

}  // namespace
}  // namespace logbook
