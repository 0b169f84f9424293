/*
 * Turns the logbook's date texts into numbers that can be compared. A text is split into parts,
 * its two-digit year is placed in a century window, and the result is one ordering number. Nothing
 * here rejects a bad stored date; junk still gets a number, and acceptableDateDigit keeps bad
 * dates out while they are typed.
 */
#include "logbook/model/dates.h"

#include <climits>
#include <cmath>

#include "suite/text/number_text.h"

namespace logbook {

DateParts dateParts(std::string_view dateText) {
  DateParts parts;
  parts.month = suite::valueOf(dateText);
  // The length guards matter because substr throws when its start lies past the end of the text.
  if (dateText.size() > 3) parts.day = suite::valueOf(dateText.substr(3, 2));
  parts.year = suite::valueOf(dateText.size() > 2 ? dateText.substr(dateText.size() - 2) : dateText);
  return parts;
}

namespace {

constexpr int kFirstCenturyYear = 1900;
// A suite date in years 00 to 79 is in 2000 to 2079; the window starts 89
// years before it.
constexpr int kLastYearOf2000s = 79;
constexpr int kYearsBack = 89;

}  // namespace

CenturyWindow CenturyWindow::around(std::string_view suiteDate) {
  const double year = std::floor(dateParts(suiteDate).year);
  // Written as a negated range so that NaN also falls back to the 1900s.
  if (!(year >= 0 && year <= kLastYearOf2000s)) return CenturyWindow();
  return CenturyWindow(2000 + static_cast<int>(year) - kYearsBack);
}

double CenturyWindow::fullYear(double twoDigitYear) const {
  double year = kFirstCenturyYear + twoDigitYear;
  // In the window from 1935, 34 gives 1934, which lies before it and becomes 2034, while 35 stays
  // 1935.
  if (twoDigitYear >= 0 && twoDigitYear < 100 && year < firstYear_) year += 100;
  return year;
}

std::string CenturyWindow::selectionStart() const {
  if (firstYear_ == kFirstCenturyYear) return "01-01-01";
  return "01-01-" + twoDigits(firstYear_ % 100);
}

int dayNumber(double month, double day, double twoDigitYear, CenturyWindow window) {
  const double years = window.fullYear(twoDigitYear) - kFirstCenturyYear;
  // 03-05-24 read as 2024 gives 90 - 30 + 5 + 365 x 124 = 45325.
  const double number = 30.0 * month - 30.0 + day + 365.0 * years;
  // The range is tested before the cast, which is undefined for a double outside int. NaN fails
  // this test and gives INT_MIN.
  if (!(number > INT_MIN)) return INT_MIN;
  if (!(number < INT_MAX)) return INT_MAX;
  return static_cast<int>(std::floor(number));
}

int dayNumber(std::string_view dateText, CenturyWindow window) {
  const DateParts parts = dateParts(dateText);
  return dayNumber(parts.month, parts.day, parts.year, window);
}

std::string twoDigits(int value) {
  if (value >= 0 && value <= 9) return "0" + std::to_string(value);
  const std::string digits = std::to_string(value);
  return digits.substr(digits.size() - 2);
}

bool acceptableDateDigit(int position, int digit, const std::array<int, kDateDigits>& typed) {
  if (digit < 0 || digit > 9) return false;
  const int monthTens = typed[0];
  const int month = 10 * typed[0] + typed[1];
  const int dayTens = typed[2];
  switch (position) {
    case 0: return digit <= 1;
    case 1: return monthTens == 0 ? digit >= 1 : digit <= 2;
    // February stops at 29 in any year, since the year is typed after the day.
    case 2: return digit <= 2 || (digit == 3 && month != 2);
    case 3:
      if (dayTens == 0) return digit >= 1;
      if (dayTens < 3) return true;
      // With day tens 3 the units can be 0, or 1 in a month of 31 days.
      return digit == 0 || (digit == 1 && month != 4 && month != 6 && month != 9 && month != 11);
    default: return true;
  }
}

}  // namespace logbook
