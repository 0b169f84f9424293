#pragma once

#include <array>
#include <string>
#include <string_view>

namespace logbook {

// The three numbers of a DateText as the logbook reads them: the leading
// number of the text (the month), characters 4 and 5 (the day) and the last
// two characters (the year). An empty or non-numeric part counts 0.
struct DateParts {
  double month = 0;
  double day = 0;
  double year = 0;
};
DateParts dateParts(std::string_view dateText);

// The hundred years in which the logbook reads the two-digit years of its
// dates, set by the suite date. A suite date of 1980 to 1999 (years 80 to 99)
// reads every year as 19YY, as the logbook always has. A suite date of 2000 to
// 2079 (years 00 to 79) reads a year in the window from 89 years before it to
// 10 years after it, so that flights of the 1990s come before those of today
// and expiration dates may lie ahead.
class CenturyWindow {
 public:
  // The window of 1900 to 1999.
  CenturyWindow() = default;
  // The window the suite date sets; a suite date whose year is not 00 to 99
  // keeps 1900 to 1999.
  static CenturyWindow around(std::string_view suiteDate);

  int firstYear() const { return firstYear_; }
  // The full year of a two-digit year 00 to 99 (a fraction is kept); any
  // other value is taken as years after 1900, as the stored digits spell it.
  double fullYear(double twoDigitYear) const;
  // The default start of the report selection: "01-01-01" in 1900 to 1999,
  // else the first day of the window.
  std::string selectionStart() const;

 private:
  explicit CenturyWindow(int firstYear) : firstYear_(firstYear) {}
  int firstYear_ = 1900;
};

// The ordering key of a date: 30 x month - 30 + day + 365 x (the full year
// - 1900), every month 30 days and every year 365, the year read in the
// window. In 1900 to 1999 that is 30 x month - 30 + day + 365 x YY, so ""
// gives -30 and 01-31-89 ties with 02-01-89. Junk gives a number clamped to
// the range of int.
int dayNumber(double month, double day, double twoDigitYear, CenturyWindow window);
// The ordering key of a DateText (MM-DD-YY), its parts read as dateParts reads them.
int dayNumber(std::string_view dateText, CenturyWindow window);

// "0" and the digit for 0 to 9, else the last two digits.
std::string twoDigits(int value);

// The six digit places of the date template, in typing order.
constexpr int kDateDigits = 6;
// The column offsets of the digit places within "  -  -  ".
constexpr std::array<int, kDateDigits> kDateDigitOffsets{0, 1, 3, 4, 6, 7};

// Whether digit may fill digit place position (0 month tens ... 5 year units)
// after the digits already typed at the places before it: months 01 to 12,
// days 01 to 31 with no 30th or 31st of February and no 31st of April, June,
// September or November. A digit outside 0 to 9 is never acceptable.
bool acceptableDateDigit(int position, int digit, const std::array<int, kDateDigits>& typed);

}  // namespace logbook
