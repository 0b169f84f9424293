#include "logbook/model/dates.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

namespace logbook {
namespace {

TEST(DayNumber, FollowsThirtyDayMonthsAndTwoDigitYears) {
  EXPECT_EQ(dayNumber("01-01-01"), 366);
  EXPECT_EQ(dayNumber("12-31-89"), 32846);
  EXPECT_EQ(dayNumber("01-31-89"), 32516);
  EXPECT_EQ(dayNumber("02-01-89"), 32516);
  EXPECT_EQ(dayNumber("12-25-89"), 32840);
  EXPECT_EQ(dayNumber("12-25-1989"), 32840);
  EXPECT_EQ(dayNumber(""), -30);
  EXPECT_LT(dayNumber("12-31-00"), dayNumber("01-01-01"));
  EXPECT_EQ(dayNumber("99999999999999"), INT_MAX);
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
