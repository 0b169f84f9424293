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

// The ordering key of a DateText (MM-DD-YY): 30 x month - 30 + day + 365 x year,
// every month 30 days and every year 365, so "" gives -30 and 01-31-89 ties
// with 02-01-89. Junk texts give a number clamped to the range of int.
int dayNumber(std::string_view dateText);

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
